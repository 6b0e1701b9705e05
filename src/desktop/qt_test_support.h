// For GoogleTest programs that test Qt code: QString values printed as text in failure messages,
// and widgets found by their object names.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace loom {

// The descendant of window with that object name and class; a test failure when there is none.
template <typename T>
T* Child(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

}  // namespace loom
