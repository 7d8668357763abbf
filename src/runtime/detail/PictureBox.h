#pragma once
// Picture box: a border drawn inside its rectangle, and a client area that
// paints the background colour and the picture stretched over it and holds the
// box's child controls.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "base/ByteBuffer.h"
#include "runtime/Controls.h"
#include "runtime/RuntimeResult.h"
#include "runtime/WindowLayout.h"

class QBuffer;
class QMovie;

namespace qv::detail {

class PictureBox;

// From now on an animated picture shows its first frame and stays still, in
// every picture box: for compositions made without a screen, where a save
// takes what a box shows at once.
void HoldAnimationsStill();

// The inner widget: background and picture; children of the box live here.
class PictureClient : public QWidget {
  Q_OBJECT

 public:
  explicit PictureClient(PictureBox* box);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureBox* box_;
};

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  PictureBox(const ControlLayout& layout, QWidget* parent);
  ~PictureBox() override;

  QWidget* ClientArea() const { return client_; }

  // Stores the bytes (a copy of a view, a buffer as it is), drops the
  // previous picture and repaints; the bytes are decoded once, when first
  // needed.
  void SetPicture(ByteView bytes);
  void SetPicture(ByteBuffer&& bytes);
  // SetPicture when the bytes decode to a picture; otherwise the picture and
  // its name stay as they were. Decodes at once, and only once.
  RuntimeResult<> SetPictureIfShown(ByteView bytes);
  const ByteBuffer& Picture() const { return bytes_; }
  const QColor& Background() const { return background_; }
  // Decodes a picture not yet decoded; true when there is one to draw.
  bool HasDecodedPicture();
  // Decodes a picture not yet decoded; what the box made of its bytes:
  // nothing when it shows them as a picture, else the PictureError.
  RuntimeResult<> Shown();

  // How many times the picture was stretched since the box was made.
  int Stretches() const { return stretches_; }

  // Paints background and picture onto the client area (called by the
  // client), at the pixel ratio of the device painted on: the screen's, or 1
  // for a snapshot.
  void PaintClient(QPainter& painter, const QSize& clientSize, qreal devicePixelRatio);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void DiscardPicture();
  void Decode();
  const QImage& ScaledFor(const QSize& deviceSize, qreal devicePixelRatio);

  PictureBorder border_;
  QColor background_;
  bool animate_;
  PictureClient* client_ = nullptr;

  ByteBuffer bytes_;
  bool decodePending_ = false;
  PictureError notShown_ = PictureError::NoBytes;  // when shown_ is false
  bool shown_ = false;
  QImage image_;         // colour pictures and icons, full size
  QSize naturalSize_;    // the picture's own size; empty when none is shown
  bool isIcon_ = false;
  // image_ stretched for the last two device sizes drawn, latest first: on a
  // scaled screen the screen's and a snapshot's, so that neither a save nor
  // the caption change after it stretches the picture again.
  std::array<QImage, 2> scaled_;
  int stretches_ = 0;  // how many stretches were made, for tests
  QByteArray movieBytes_;
  std::unique_ptr<QBuffer> movieBuffer_;
  std::unique_ptr<QMovie> movie_;
};

}  // namespace qv::detail
