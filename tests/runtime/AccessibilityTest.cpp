// The accessible tree of built windows: roles, names, relations, the text
// interfaces and the events a screen reader hears.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QMessageBox>
#include <QTimer>

#include "RuntimeTestSupport.h"
#include "runtime/Accessibility.h"
#include "runtime/MessageBox.h"
#include "runtime/RuntimeError.h"

namespace qv {
namespace {

using test::Control;
using test::Top;

// A transparent, horizontally centred label. An empty parent puts it on the form itself; the
// caption passes "框" to sit inside the picture box.
ControlLayout Label(std::string_view name, Rect r, std::string_view text,
                    std::string_view parent = "") {
  return {.kind = ControlKind::TransparentLabel,
          .name = name,
          .rect = r,
          .parent = parent,
          .text = text,
          .label = {.hAlign = HAlign::Centre}};
}
// A tab-stop edit box with empty text, placed directly on the form.
ControlLayout Edit(std::string_view name, Rect r) {
  return {.kind = ControlKind::EditBox,
          .name = name,
          .rect = r,
          .parent = "",
          .tabStop = true,
          .text = ""};
}

// The picture box, 200 x 80 at (10, 100). The caption label's rect is relative to it.
const ControlLayout kPicture{.kind = ControlKind::PictureBox,
                             .name = "框",
                             .rect = {10, 100, 200, 80},
                             .parent = "",
                             .text = ""};

// Two rows named by labels (one with a prefix character), a box under a
// label too far above it, a button, and a picture with a caption.
const WindowLayout kForm{.name = "Form",
                         .caption = "表单",
                         .outerWidth = 260,
                         .outerHeight = 240,
                         .controls = {Label("名标签", {8, 8, 40, 20}, "姓&名"),
                                      Label("址标签", {8, 36, 40, 20}, "地址"),
                                      Edit("名", {56, 8, 150, 20}),
                                      Edit("址", {56, 36, 150, 20}),
                                      Label("远标签", {8, 64, 40, 10}, "远"),
                                      Edit("无名", {56, 200, 150, 20}),
                                      {.kind = ControlKind::PushButton,
                                       .name = "按钮",
                                       .rect = {210, 8, 40, 20},
                                       .parent = "",
                                       .tabStop = true,
                                       .text = "好"},
                                      Label("字幕", {10, 30, 180, 20}, "", "框"),
                                      kPicture}};

// These refs name a control by its window and name, for the runtime's setters and getters.
const PictureBoxRef kBox{&kForm, "框"};
const LabelRef kCaption{&kForm, "字幕"};

// The accessible interface of the named control's widget in kForm. Callers such as Name
// dereference it without a check, so the control must exist and be loaded.
QAccessibleInterface* Iface(std::string_view control) {
  return QAccessible::queryAccessibleInterface(Control(kForm, control));
}

QString Name(std::string_view control) { return Iface(control)->text(QAccessible::Name); }

// True when the interface or one below it is static text reading text.
bool ReadsText(QAccessibleInterface* iface, const QString& text) {
  // Searches depth first and stops at the first static text whose name matches.
  if (iface->role() == QAccessible::StaticText && iface->text(QAccessible::Name) == text)
    return true;
  for (int i = 0; i < iface->childCount(); ++i)
    if (ReadsText(iface->child(i), text)) return true;
  return false;
}

// Describes the modal message box a screen reader would meet, then answers it.
QString DescribeAndAnswerBox() {
  // This only finds the box while it is the active modal widget, so it must run from inside the
  // box's own event loop. It returns an empty string when the modal widget is no QMessageBox.
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return QString();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
  const QString description =
      QStringLiteral("role %1 reads %2")
          .arg(int(iface->role()))
          .arg(ReadsText(iface, box->text()) ? box->text() : QStringLiteral("nothing"));
  // Clicking Ok ends the modal loop. Without it the call that showed the box would not return.
  box->button(QMessageBox::Ok)->click();
  return description;
}

class Accessibility : public ::testing::Test {
 protected:
  // Each test gets a freshly loaded form, and it is unloaded afterwards. Captions, texts and names
  // set by one test therefore do not reach the next.
  void SetUp() override { ASSERT_TRUE(LoadWindow(kForm)); }
  void TearDown() override { test::UnloadAll({&kForm}); }
};

TEST_F(Accessibility, ControlsHaveTheirRolesAndNames) {
  struct Case {
    QAccessibleInterface* iface;
    QAccessible::Role role;
    QString name;
  } cases[] = {
      {QAccessible::queryAccessibleInterface(Top(kForm)), QAccessible::Window, "表单"},
      {Iface("名"), QAccessible::EditableText, "姓名"},
      {Iface("址"), QAccessible::EditableText, "地址"},
      {Iface("无名"), QAccessible::EditableText, ""},
      {Iface("名标签"), QAccessible::StaticText, "姓名"},
      {Iface("按钮"), QAccessible::Button, "好"},
      {Iface("框"), QAccessible::Graphic, ""},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.iface, nullptr) << c.name.toStdString();
    EXPECT_EQ(c.iface->role(), c.role) << c.name.toStdString();
    // The failure message prints the role, because the expected name may be empty.
    EXPECT_EQ(c.iface->text(QAccessible::Name), c.name) << int(c.role);
  }
}

TEST_F(Accessibility, EachEditBoxIsLabelledByTheLabelOnItsRow) {
  // The label relation must hold both ways, and each edit box is paired with exactly one label.
  for (auto [edit, label] : {std::pair{"名", "名标签"}, std::pair{"址", "址标签"}}) {
    const auto labels = Iface(edit)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1) << edit;
    EXPECT_EQ(labels[0].first, Iface(label));
    const auto named = Iface(label)->relations(QAccessible::Labelled);
    ASSERT_EQ(named.size(), 1) << label;
    EXPECT_EQ(named[0].first, Iface(edit));
  }
  EXPECT_TRUE(Iface("无名")->relations(QAccessible::Label).isEmpty());
  EXPECT_TRUE(Iface("远标签")->relations(QAccessible::Labelled).isEmpty());
}

// The events that announce changes are sent only to a listening screen
// reader; the end-to-end test on the accessibility bus hears them.
TEST_F(Accessibility, ACaptionIsReadBack) {
  QAccessibleTextInterface* text = Iface("字幕")->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 0);

  // A newline in the caption reads as a space, in both the text interface and the name: "第一句\n话"
  // reads as "第一句 话". An empty caption empties both.
  SetLabelCaption(kCaption, "第一句\n话");
  EXPECT_EQ(text->text(0, text->characterCount()), "第一句 话");
  EXPECT_EQ(Name("字幕"), "第一句 话");
  SetLabelCaption(kCaption, "");
  EXPECT_EQ(text->characterCount(), 0);
  EXPECT_EQ(Name("字幕"), "");
}

TEST_F(Accessibility, CharacterPlacesLieInsideTheirControlAndFindTheirOffsets) {
  SetLabelCaption(kCaption, "居中的字幕");
  SetEditText(EditBoxRef{&kForm, "名"}, "左起");
  for (std::string_view control : {"字幕", "名"}) {
    QAccessibleTextInterface* text = Iface(control)->textInterface();
    const QRect area = Iface(control)->rect();
    int previousRight = -1;
    // Each character's rect must lie inside the control, start strictly right of the one before
    // it, and hit-test back to its own offset. previousRight starts at -1 so that the first rect
    // may start at 0.
    for (int i = 0; i < text->characterCount(); ++i) {
      const QRect r = text->characterRect(i);
      EXPECT_TRUE(area.contains(r)) << control << " " << i << ": " << r.x() << "," << r.y() << " "
                                    << r.width() << "x" << r.height() << " in " << area.x() << ","
                                    << area.y() << " " << area.width() << "x" << area.height();
      EXPECT_GT(r.left(), previousRight) << control << " " << i;
      EXPECT_EQ(text->offsetAtPoint(r.center()), i) << control;
      previousRight = r.right();
    }
    // The offset one past the last character has no rect.
    EXPECT_TRUE(text->characterRect(text->characterCount()).isNull()) << control;
  }
  // A centred caption starts right of the label's left edge.
  EXPECT_GT(Iface("字幕")->textInterface()->characterRect(0).left(),
            Iface("字幕")->rect().left() + 20);
}

TEST_F(Accessibility, EditBoxTextIsEditedThroughTheInterface) {
  QAccessibleInterface* iface = Iface("名");
  QAccessibleEditableTextInterface* edit = iface->editableTextInterface();
  QAccessibleTextInterface* text = iface->textInterface();
  ASSERT_TRUE(edit && text);
  EXPECT_TRUE(iface->state().editable);
  const EditBoxRef box{&kForm, "名"};

  // "你好世界" plus "，" at 2 gives "你好，世界". deleteText(4, 6) ends past the 5 characters and removes
  // only "界", leaving the cursor at 4.
  edit->replaceText(0, text->characterCount(), "你好世界");
  EXPECT_EQ(GetEditText(box), "你好世界");
  edit->insertText(2, "，");
  edit->deleteText(4, 6);
  EXPECT_EQ(GetEditText(box), "你好，世");
  EXPECT_EQ(text->cursorPosition(), 4);
  // Offsets past the end are taken as the end.
  edit->insertText(99, "！");
  // A negative start is taken as 0, so "你" becomes "您". The insert at 99 has already appended "！".
  edit->replaceText(-3, 1, "您");
  EXPECT_EQ(GetEditText(box), "您好，世！");
  // Setting the Value replaces the whole text, and reading the Value returns it.
  iface->setText(QAccessible::Value, "值");
  EXPECT_EQ(GetEditText(box), "值");
  EXPECT_EQ(iface->text(QAccessible::Value), "值");

  // This selects the first character; removing selection 0 leaves none.
  text->setSelection(0, 0, 1);
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(text->selectionCount(), 1);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 1));
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(Accessibility, ThePictureIsNamedUntilAnotherIsShown) {
  // The name set is both the accessible name and the one read back. Loading bytes that are no
  // picture clears it to empty.
  SetPictureName(kBox, "猫.jpg");
  EXPECT_EQ(Name("框"), "猫.jpg");
  EXPECT_EQ(GetPictureName(kBox), "猫.jpg");
  const std::uint8_t notAPicture[] = {1, 2, 3};
  SetPicture(kBox, notAPicture);
  EXPECT_EQ(Name("框"), "");
}

TEST_F(Accessibility, AMessageBoxIsAnAlertThatReadsItsText) {
  QString description;
  // ShowMessageBox blocks until the box is answered. The zero timer queues the describer so that
  // it runs inside the box's modal loop.
  QTimer::singleShot(0, [&] { description = DescribeAndAnswerBox(); });
  ShowMessageBox("以保存到D盘内", kMessageBoxOk);
  EXPECT_EQ(description,
            QStringLiteral("role %1 reads 以保存到D盘内").arg(int(QAccessible::AlertMessage)));
}

TEST(AccessibilityDeathTest, TheFatalBoxIsAnAlertToo) {
  // The block runs in a child process. RaiseRuntimeError shows the fatal box, and the child must
  // exit with code 255. The box's text is two lines with an empty line between them, "运行时出错!" and
  // "错误信息：坏了", which the pattern matches.
  EXPECT_EXIT(
      {
        QTimer::singleShot(0, [] {
          // The newlines are replaced with '|' so that the whole description prints as one
          // bracketed line that the pattern can match.
          std::fprintf(stderr, "[%s]\n",
                       DescribeAndAnswerBox().replace('\n', '|').toUtf8().constData());
        });
        RaiseRuntimeError("坏了");
      },
      ::testing::ExitedWithCode(255),
      "\\[role " + std::to_string(int(QAccessible::AlertMessage)) +
          " reads 运行时出错!\\|\\|错误信息：坏了\\]");
}

}  // namespace
}  // namespace qv
