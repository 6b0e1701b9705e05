// Tests of the desktop programs' start: arguments kept from Qt, windows activated when shown.
#include "desktop/desktop_application.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWidget>

#include "desktop/qt_test_support.h"

namespace loom {
namespace {

// The command line this test program gives its application: switches that Qt would take for its
// own options if it saw them.
const std::vector<std::string> kArguments = {"-style", "fusion", "/S-style", "-session", "abc", "-platform",
                                             "minimal", "-reverse", "/I\"a b\"", "", "-qwindowgeometry"};

DesktopApplication* application = nullptr;

TEST(DesktopApplicationTest, KeepsEveryArgumentFromQt) {
  EXPECT_EQ(application->Arguments(), kArguments);
  EXPECT_EQ(QCoreApplication::arguments().size(), 1);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);  // "-reverse" not taken
  EXPECT_EQ(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM"));
}

void WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The first showing is the first activation, counted once even when the window system activates
// the window right after; leaving the window and coming back is the next one.
TEST(DesktopApplicationTest, FirstShowingCountsAsTheFirstActivation) {
  QWidget window;
  int activations = 0;
  new ActivationWatcher(window, [&] { ++activations; });
  ShowAndActivate(window);
  EXPECT_TRUE(window.isVisible());
  WaitFor([&] { return activations > 0 && window.isActiveWindow(); });
  QCoreApplication::processEvents();
  EXPECT_EQ(activations, 1);

  QWidget other;
  ShowAndActivate(other);
  WaitFor([&] { return other.isActiveWindow(); });
  ASSERT_FALSE(window.isActiveWindow());
  window.activateWindow();
  WaitFor([&] { return activations > 1; });
  EXPECT_EQ(activations, 2);
}

}  // namespace
}  // namespace loom

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<std::string> words = {argc > 0 ? argv[0] : "desktop_application_test"};
  words.insert(words.end(), loom::kArguments.begin(), loom::kArguments.end());
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  args.push_back(nullptr);
  loom::DesktopApplication app(static_cast<int>(words.size()), args.data());
  loom::application = &app;
  return RUN_ALL_TESTS();
}
