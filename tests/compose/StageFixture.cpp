/*
 * Builds the stage environment over temporary drives: SetUp creates the pictures and run folders,
 * points the runtime's run directory at the run folder, binds program events and loads the
 * toolbar, which must bring the stage window with it. Helper methods type lines, press keys, grab
 * the picture box as pixels and write picture files, and ReferenceJpeg runs the external reference
 * encoder. TearDown unloads whatever is still loaded, waits for the queued destruction, then
 * clears the override.
 */
#include "StageFixture.h"

#include "RuntimeTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/ProgramEvents.h"
#include "compose/Handlers.h"
#include "runtime/Testing.h"
#include "runtime/Windows.h"
#include "windows/StageWindow.h"
#include "windows/ToolbarWindow.h"

namespace qv::test {

namespace fs = std::filesystem;

void StageFixture::SetUp() {
  pictures = drives.Root() + "/pictures";
  runDirectory = drives.Root() + "/run";
  fs::create_directories(pictures);
  fs::create_directories(runDirectory);
  // The override is set before any window loads, so the windows see the temporary run folder.
  qv::testing::OverrideRunDirectory(runDirectory);
  BindProgramEvents();
  ASSERT_TRUE(LoadWindow(ToolbarWindow));
  ASSERT_TRUE(IsWindowLoaded(StageWindow));
  Settle();
}

void StageFixture::TearDown() {
  if (IsWindowLoaded(StageWindow)) UnloadWindow(StageWindow);
  if (IsWindowLoaded(ToolbarWindow)) UnloadWindow(ToolbarWindow);
  QElapsedTimer clock;
  clock.start();
  // Unloading is finished by queued work, so events are pumped for up to two seconds until neither
  // window is loaded.
  while ((IsWindowLoaded(StageWindow) || IsWindowLoaded(ToolbarWindow)) && clock.elapsed() < 2000) {
    Settle();
  }
  Settle();
  // An empty path clears the override for the next test.
  qv::testing::OverrideRunDirectory("");
}

QWidget* StageFixture::Widget(ControlAddress control) { return Control(control); }

QWidget* StageFixture::PictureBoxWidget() { return Widget(stage::PictureBox); }

QImage StageFixture::GrabPictureBox() {
  QWidget* box = PictureBoxWidget();
  if (box == nullptr) return {};
  // RGB32 with a device pixel ratio of 1 makes the image's pixel coordinates equal to widget
  // coordinates, whatever the display scaling.
  QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1.0);
  return image;
}

QRect StageFixture::CaptionRect(int row) {
  // Rows start at 1, so row 1 reads Captions[0].
  QWidget* label = Widget(stage::Captions[row - 1]);
  if (label == nullptr) return {};
  return QRect(label->mapTo(PictureBoxWidget(), QPoint(0, 0)), label->size());
}

QRgb StageFixture::CentrePixel() {
  const QImage image = GrabPictureBox();
  // The centre uses integer halves: a 301×200 grab is read at (150, 100).
  return image.pixel(image.width() / 2, image.height() / 2);
}

void StageFixture::ApplyLines(const std::string& one, const std::string& two,
                              const std::string& three) {
  SetEditText(toolbar::LineEdit1, one);
  SetEditText(toolbar::LineEdit2, two);
  SetEditText(toolbar::LineEdit3, three);
  ApplyDialogueLines();
}

void StageFixture::Settle() {
  // Three rounds, each sending posted events and then processing for up to 20 ms, let work queued
  // by one round's handlers run in the next.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

void StageFixture::PressOnStage(QKeyCombination keys) {
  QWidget* stage = Widget(stage::SaveButton)->window();
  stage->activateWindow();
  // The key click goes to the focus widget, so the stage must be active first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(stage));
  QTest::keyClick(stage->focusWidget(), keys.key(), keys.keyboardModifiers());
}

std::string StageFixture::ReferenceJpeg(const std::string& bmp, int quality) {
  const std::string in = drives.Root() + "/reference.bmp";
  const std::string out = drives.Root() + "/reference.jpg";
  // Every call overwrites the same reference.bmp and reference.jpg under the drive root.
  TempDrives::WriteHostFile(in, bmp);
  const QStringList arguments{"-quality", QString::number(quality), "-optimize", "-baseline",
                              "-outfile", QString::fromStdString(out), QString::fromStdString(in)};
  // A non-zero exit is recorded as a failure, but whatever output file exists is still returned.
  EXPECT_EQ(QProcess::execute(QStringLiteral(QV_CJPEG), arguments), 0);
  return TempDrives::ReadHostFile(out);
}

std::string StageFixture::WritePicture(const std::string& name, const QImage& image,
                                       const char* format, int quality) {
  const std::string path = pictures + "/" + name;
  // A failed save is reported with its path, and the path is returned regardless.
  EXPECT_TRUE(image.save(QString::fromStdString(path), format, quality)) << path;
  return path;
}

std::string StageFixture::GreenJpegBesideDecoys() {
  // The red decoy's bytes are copied to pictures/a/b.jpg and to drive C's 1.jpg, where a name
  // holding a backslash would land if it went through the drive map.
  const std::string decoy = TempDrives::ReadHostFile(
      WritePicture("red.jpg", SolidImage(40, 30, QColor(200, 0, 0)), "JPG"));
  TempDrives::WriteHostFile(pictures + "/a/b.jpg", decoy);
  TempDrives::WriteHostFile(drives.Host('C', "1.jpg"), decoy);
  return TempDrives::ReadHostFile(
      WritePicture("green.jpg", SolidImage(40, 30, QColor(0, 170, 0)), "JPG"));
}

}  // namespace qv::test
