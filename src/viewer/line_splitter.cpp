// Splitting bytes into the viewer's lines.
#include "viewer/line_splitter.h"

#include "common/text.h"
#include "viewer/markup.h"
#include "viewer/noise.h"

namespace loom {

namespace {

bool IsWrapBreak(char c) {
  static constexpr std::string_view kBreaks = " .,:;!?-)]}>";
  return kBreaks.find(c) != std::string_view::npos;
}

constexpr size_t kWrapWindow = 30;
constexpr size_t kWrapMinimumLimit = 40;

}  // namespace

TLineSplitter::TLineSplitter(size_t displayWidth, bool wordWrap, bool markup, Sink sink)
    : width_(displayWidth < 1 ? 1 : displayWidth), wordWrap_(wordWrap), markup_(markup), sink_(std::move(sink)) {}

bool TLineSplitter::Feed(std::string_view bytes) {
  if (stopped_) return false;
  pending_.append(bytes);
  // A "<" is judged by the bytes after it, so the last few wait for the next block.
  size_t ready = pending_.size() > kTagLookahead ? pending_.size() - kTagLookahead : 0;
  std::string_view all = pending_;
  for (size_t i = 0; i < ready && !stopped_; ++i) Step(all[i], all.substr(i + 1, kTagLookahead));
  pending_.erase(0, ready);
  return !stopped_;
}

bool TLineSplitter::Finish() {
  if (stopped_) return false;
  std::string_view all = pending_;
  for (size_t i = 0; i < all.size() && !stopped_; ++i) Step(all[i], all.substr(i + 1, kTagLookahead));
  pending_.clear();
  if (!stopped_ && !line_.empty()) EndByLineEnd();
  return !stopped_;
}

void TLineSplitter::Step(char c, std::string_view lookahead) {
  if (c == '\r') {
    if (!excused_) EndByLineEnd();
    excused_ = false;
    previous_ = c;
    return;
  }
  if (c == '\n') {
    // After a CR the line has ended already (or its end was excused: CR LF counts as one).
    if (previous_ != '\r' && !excused_) EndByLineEnd();
    excused_ = false;
    previous_ = c;
    return;
  }
  excused_ = false;
  previous_ = c;
  if (static_cast<unsigned char>(c) < 32) c = kMiddleDot;

  bool tagByte = false;
  if (markup_) {
    if (!inTag_ && c == '<' && BeginsTagName(lookahead)) inTag_ = true;
    if (inTag_) {
      if (tagBytes_ < kMarkupAllowance) {
        tagByte = true;
        ++tagBytes_;
      } else {
        inTag_ = false;  // the tag is too long: the rest of it is text
      }
      if (c == '>') inTag_ = false;
    }
  }
  line_.push_back(c);
  tag_.push_back(tagByte);
  if (!tagByte && line_.size() - tagBytes_ >= width_) EndByWidth();
}

bool TLineSplitter::InsideTag(size_t index) const { return tag_[index] && line_[index] != '>'; }

void TLineSplitter::EndByLineEnd() {
  Emit(line_);
  trimming_ = false;
  line_.clear();
  tag_.clear();
  tagBytes_ = 0;
  inTag_ = false;
}

void TLineSplitter::EndByWidth() {
  std::string carry;
  std::vector<char> carryTags;
  if (wordWrap_ && line_.size() > kWrapMinimumLimit) {
    size_t first = line_.size() > kWrapWindow ? line_.size() - kWrapWindow : 0;
    size_t cut = std::string::npos;
    for (size_t i = line_.size(); i-- > first;) {
      if (IsWrapBreak(line_[i]) && !InsideTag(i)) {
        cut = i;
        break;
      }
    }
    if (cut != std::string::npos && cut + 1 < line_.size()) {
      size_t rest = cut + 1;
      while (rest < line_.size() && line_[rest] == ' ') ++rest;
      carry = line_.substr(rest);
      carryTags.assign(tag_.begin() + static_cast<std::ptrdiff_t>(rest), tag_.end());
      line_.resize(cut + 1);
    }
    Emit(line_);
    trimming_ = true;
  } else {
    Emit(line_);
  }
  excused_ = carry.empty();
  line_ = std::move(carry);
  tag_ = std::move(carryTags);
  tagBytes_ = 0;
  for (char t : tag_) tagBytes_ += t ? 1 : 0;
  // Tags may have let a line grow so far that what was carried over fills a line by itself.
  if (!line_.empty() && line_.size() - tagBytes_ >= width_) EndByWidth();
}

void TLineSplitter::Emit(std::string_view line) {
  if (stopped_) return;
  if (trimming_) line = TrimBlanks(line);
  if (!sink_(line)) stopped_ = true;
}

}  // namespace loom
