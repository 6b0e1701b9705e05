// The help chooser offscreen: its button layouts for two and three topics, the default button,
// the topic written by a button, Cancel, the timer that closes it, and the dialog seam.
#include "frontend/help_chooser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/settings.h"
#include "desktop/qt_test_support.h"
#include "platform/temp_folder.h"

namespace loom {
namespace {

// Runs the chooser through its real modal loop and checks button geometry, the result of Ask and
// the settings it writes. The layouts come from ChooserLayout, fed with presence flags, so the
// placement rules and the dialog are checked together. A test that needs a click schedules it with
// WhenShown before it calls Ask, because Ask does not return until the dialog closes. The settings
// file and the environment variable outlive a test, so SetUp and TearDown reset both.
class HelpChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A value inherited from the environment would make Ask answer Cancel without showing the
    // dialog.
    qunsetenv("LOOM_TEST_DIALOGS");
    SetSettingsFile(home / "LoomTool.ini");
  }
  void TearDown() override {
    qunsetenv("LOOM_TEST_DIALOGS");
    SetSettingsFile("");
  }
  static HelpChooserLayout Layout(std::array<bool, 3> present) {
    HelpTopics topics;
    topics.present = present;
    // The ampersand shows that titles are escaped for captions: it must appear doubled on the
    // button.
    topics.scriptTitle = "Orders & Returns";
    return ChooserLayout(topics, "LoomTool");
  }
  static QPushButton* Button(QWidget& chooser, const char* name) {
    auto* button = chooser.findChild<QPushButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
  }
  // Runs action on the chooser once it is shown modally, then lets Ask return.
  static void WhenShown(std::function<void(TfrmShowMyHelp&)> action) {
    // The timer can fire only while events are processed, which here happens inside Ask.
    QTimer::singleShot(50, [action] {
      auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A failure returns from this lambda alone; Ask would then stay open until its own timer
      // closes it.
      ASSERT_NE(chooser, nullptr);
      // The class declares no Q_OBJECT, so qobject_cast can get no further than QDialog. The
      // static cast relies on the chooser being the modal dialog on screen.
      action(*static_cast<TfrmShowMyHelp*>(chooser));
    });
  }

  TempFolder home;
};

TEST_F(HelpChooserTest, ButtonsArePlacedForTwoOrThreeTopics) {
  struct Expected {
    bool visible, enabled;
    int top, height;
  };
  struct Case {
    const char* name;
    std::array<bool, 3> present;
    std::array<Expected, 3> buttons;
    const char* defaultButton;
  };
  // With two topics the buttons are 42 high at 62 and 122, while the hidden one keeps its
  // three-topic place. The script button is the default whenever the script has help.
  const Case cases[] = {
      {"three topics", {true, true, true}, {{{true, true, 60, 25}, {true, true, 100, 25}, {true, true, 140, 25}}},
       "btnScript"},
      {"application and script",
       {true, true, false},
       {{{true, true, 62, 42}, {true, true, 122, 42}, {false, false, 140, 25}}},
       "btnScript"},
      {"application and help index",
       {true, false, true},
       {{{true, true, 62, 42}, {false, false, 100, 25}, {true, true, 122, 42}}},
       "btnProject"},
  };
  const char* names[3] = {"btnProject", "btnScript", "btnHelpIndex"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmShowMyHelp chooser(Layout(c.present));
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    EXPECT_EQ(chooser.objectName(), "frmShowMyHelp");
    EXPECT_EQ(chooser.windowTitle(), "Help Options");
    EXPECT_EQ(chooser.size(), QSize(354, 233));
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(names[i]);
      QPushButton* button = Button(chooser, names[i]);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->isVisible(), c.buttons[i].visible);
      EXPECT_EQ(button->isEnabled(), c.buttons[i].enabled);
      EXPECT_EQ(button->geometry().top(), c.buttons[i].top);
      EXPECT_EQ(button->height(), c.buttons[i].height);
      EXPECT_EQ(button->width(), 280);
      EXPECT_EQ(button->isDefault(), std::string_view(names[i]) == c.defaultButton);
    }
    EXPECT_EQ(Button(chooser, "btnProject")->text(), "LoomTool");
    EXPECT_EQ(Button(chooser, "btnScript")->text(), c.present[1] ? "Orders && Returns" : "(No script help found)");
    EXPECT_EQ(Button(chooser, "btnHelpIndex")->text(), "Help &Index");
  }
}

TEST_F(HelpChooserTest, ATopicButtonWritesItsTopicAndCancelWritesNothing) {
  struct Case {
    const char* button;
    bool chosen;
    std::string topic;
  };
  // The order matters: the cases share one settings file, and Cancel must leave the "Application"
  // written by the case before it.
  const Case cases[] = {
      {"btnScript", true, "Script"},
      {"btnHelpIndex", true, "Help Index"},
      {"btnProject", true, "Application"},
      {"btnCancel", false, "Application"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TfrmShowMyHelp chooser(Layout({true, true, true}));
    WhenShown([&c](TfrmShowMyHelp& shown) { QTest::mouseClick(Button(shown, c.button), Qt::LeftButton); });
    EXPECT_EQ(chooser.Ask(), c.chosen);
    EXPECT_EQ(ReadSetting("Settings", kHelpTopicKey, ""), c.topic);
  }
  // The placement is kept under the chooser's name.
  EXPECT_NE(ReadSetting("Window", "frmShowMyHelp.Left", ""), "");
}

TEST_F(HelpChooserTest, LeftAloneTheChooserClosesItselfWithoutATopic) {
  TfrmShowMyHelp chooser(Layout({true, false, true}));
  auto* timer = chooser.findChild<QTimer*>("tmrAutoClose");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), TfrmShowMyHelp::kAutoCloseMs);
  // Shortened before Ask, so the dialog closes after about 100 ms; the probe at 30 ms shows that
  // it was open until then.
  timer->setInterval(100);
  bool stillOpen = false;
  QTimer::singleShot(30, [&stillOpen] { stillOpen = QApplication::activeModalWidget() != nullptr; });
  EXPECT_FALSE(chooser.Ask());
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(ReadSetting("Settings", kHelpTopicKey, "unset"), "unset");
}

TEST_F(HelpChooserTest, UnderTheDialogSeamItIsLoggedAndCancelled) {
  const std::string log = home / "dialogs.txt";
  qputenv("LOOM_TEST_DIALOGS", log.c_str());
  TfrmShowMyHelp chooser(Layout({true, true, false}));
  EXPECT_FALSE(chooser.Ask());
  // The help index is absent from the line because its button is disabled.
  EXPECT_EQ(home.Read("dialogs.txt"), "chooser|Help Options|LoomTool|Orders && Returns\n");
}

}  // namespace
}  // namespace loom
