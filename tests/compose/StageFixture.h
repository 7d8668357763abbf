#pragma once
// The real windows built from their layouts, with the drivers for the modal
// dialogs the handlers open and the pixel checks at hand.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <string>

#include "ModalDrivers.h"
#include "PixelChecks.h"
#include "TempDrives.h"
#include "runtime/Controls.h"

class QWidget;

namespace qv::test {

// StageWindow and ToolbarWindow loaded as at start, over a temporary drive map.
class StageFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static QWidget* Widget(ControlAddress control);
  static QWidget* PictureBoxWidget();
  // The picture box as drawn, border and captions included.
  static QImage GrabPictureBox();
  // A caption's rectangle in the picture box's own coordinates.
  static QRect CaptionRect(int row);
  // The colour at the centre of the picture box.
  static QRgb CentrePixel();
  // Types the three lines and presses "生成效果".
  static void ApplyLines(const std::string& one, const std::string& two, const std::string& three);
  // Lets queued work (window destructions included) run.
  static void Settle();

  // Presses the keys on StageWindow, made active, as a user would.
  static void PressOnStage(QKeyCombination keys);

  // The reference encoder's baseline, optimised JPEG of a BMP file's content.
  std::string ReferenceJpeg(const std::string& bmp, int quality);

  // Writes a picture file from an image in the given format ("JPG", "PNG", "BMP").
  std::string WritePicture(const std::string& name, const QImage& image, const char* format,
                           int quality = 90);

  // The bytes of a green JPEG to be given names that hold a backslash, with a
  // red one planted where the drive map would take "a\\b.jpg" (a/b.jpg) and
  // "c:\\1.jpg" (drive C's 1.jpg).
  std::string GreenJpegBesideDecoys();

  TempDrives drives;
  std::string pictures;  // a folder for the user's own picture files
  std::string runDirectory;
};

}  // namespace qv::test
