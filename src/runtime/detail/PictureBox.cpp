#include "runtime/detail/PictureBox.h"

#include <QBuffer>
#include <QMovie>
#include <QPaintEngine>
#include <QPainter>

#include <utility>

#include "imaging/PictureDecoder.h"
#include "runtime/detail/Edges.h"
#include "runtime/detail/SmoothStretch.h"

namespace qv::detail {

PictureClient::PictureClient(PictureBox* box) : QWidget(box), box_(box) {
  setObjectName(QStringLiteral("pictureClient"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void PictureClient::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The device actually painted on: a snapshot renders into an image of
  // ratio 1 whatever the screen's scale.
  box_->PaintClient(painter, size(), painter.paintEngine()->paintDevice()->devicePixelRatioF());
}

namespace {
bool animationsHeld = false;
}  // namespace

void HoldAnimationsStill() { animationsHeld = true; }

PictureBox::PictureBox(const ControlLayout& layout, QWidget* parent)
    : QWidget(parent),
      border_(layout.picture.border),
      background_(layout.picture.background.r, layout.picture.background.g,
                  layout.picture.background.b),
      animate_(layout.picture.animate) {
  setFocusPolicy(Qt::NoFocus);
  setGeometry(layout.rect.left, layout.rect.top, layout.rect.width, layout.rect.height);
  client_ = new PictureClient(this);
  const int b = PictureBorderWidth(border_);
  client_->setGeometry(b, b, std::max(0, layout.rect.width - 2 * b),
                       std::max(0, layout.rect.height - 2 * b));
  // The border's rings and the client cover every pixel of the box, so no
  // background is painted under them: the window's textured background would
  // be filled only to be overdrawn (and the toolkit splits a large textured
  // fill over its thread pool, waking threads for nothing).
  setAttribute(Qt::WA_OpaquePaintEvent,
               layout.rect.width >= 2 * b && layout.rect.height >= 2 * b);
  if (!layout.picture.picture.empty()) SetPicture(layout.picture.picture);
}

PictureBox::~PictureBox() = default;

bool PictureBox::HasDecodedPicture() {
  if (decodePending_) Decode();
  return !image_.isNull() || movie_ != nullptr;
}

RuntimeResult<> PictureBox::Shown() {
  if (decodePending_) Decode();
  if (shown_) return {};
  return Unexpected(RuntimeError(notShown_));
}

void PictureBox::DiscardPicture() {
  if (movie_) movie_->stop();
  movie_.reset();
  movieBuffer_.reset();
  movieBytes_.clear();
  image_ = QImage();
  scaled_ = {};
  naturalSize_ = QSize();
  isIcon_ = false;
  shown_ = false;
  notShown_ = PictureError::NoBytes;
}

void PictureBox::SetPicture(ByteView bytes) { SetPicture(ByteBuffer(bytes.begin(), bytes.end())); }

void PictureBox::SetPicture(ByteBuffer&& bytes) {
  bytes_ = std::move(bytes);
  DiscardPicture();
  // A name said what the previous picture was.
  if (!accessibleName().isEmpty()) setAccessibleName(QString());
  // Decoded when first drawn, so that a window shows without waiting for it.
  decodePending_ = !bytes_.empty();
  client_->update();
}

RuntimeResult<> PictureBox::SetPictureIfShown(ByteView bytes) {
  ByteBuffer previous = std::move(bytes_);
  const QString name = accessibleName();
  SetPicture(bytes);
  RuntimeResult<> shown = Shown();
  if (shown) return shown;
  SetPicture(std::move(previous));
  setAccessibleName(name);
  return shown;
}

namespace {

PictureError NotShownAfter(imaging::ImagingError error) {
  switch (error) {
    case imaging::ImagingError::NotThisFormat: return PictureError::NotRecognised;
    case imaging::ImagingError::OverBudget: return PictureError::OverBudget;
    case imaging::ImagingError::Damaged:
    case imaging::ImagingError::EncoderFailed: break;
  }
  return PictureError::Damaged;
}

}  // namespace

void PictureBox::Decode() {
  decodePending_ = false;
  // Stretched over the client area, a picture may be decoded smaller, as
  // long as it still covers the client area in logical pixels. The decoded
  // picture does not depend on the screen's scale, so a snapshot is the same
  // on every screen. It comes as 24-bit pixels, which the smooth stretch takes
  // as they are: no conversion pass over a large picture, and libjpeg writes
  // a quarter fewer bytes than it would as words.
  imaging::ImagingResult<imaging::DecodedPicture> decoded = imaging::DecodePictureForDisplay(
      bytes_, client_->width(), client_->height());
  if (decoded && decoded->kind == imaging::PictureKind::Gif) {
    movieBytes_ =
        QByteArray(reinterpret_cast<const char*>(bytes_.data()), qsizetype(bytes_.size()));
    movieBuffer_ = std::make_unique<QBuffer>(&movieBytes_);
    movieBuffer_->open(QIODevice::ReadOnly);
    movie_ = std::make_unique<QMovie>(movieBuffer_.get(), QByteArray("gif"));
    if (movie_->isValid() && movie_->jumpToFrame(0)) {
      naturalSize_ = movie_->currentImage().size();
      connect(movie_.get(), &QMovie::frameChanged, client_, [this] { client_->update(); });
      // Starting the movie moves it on to its second frame at once.
      if (animate_ && !animationsHeld) movie_->start();
    } else {
      movie_.reset();
      movieBuffer_.reset();
      movieBytes_.clear();
    }
  } else if (decoded && (decoded->kind == imaging::PictureKind::Icon ||
                         decoded->kind == imaging::PictureKind::Cursor)) {
    const ByteBuffer& file = decoded->iconFile;
    image_ = QImage::fromData(file.data(), int(file.size()), "ICO");
    if (!image_.isNull()) {
      isIcon_ = true;
      naturalSize_ = QSize(decoded->iconWidth > 0 ? decoded->iconWidth : image_.width(),
                           decoded->iconHeight > 0 ? decoded->iconHeight : image_.height());
    }
  } else if (decoded && decoded->image.width > 0 && decoded->image.height > 0 &&
             decoded->image.components == 3) {
    const imaging::Raster& rgb = decoded->image;
    // The image takes over the decoded rows (packed, 3 bytes a pixel).
    auto* rows = new imaging::PixelBytes(std::move(decoded->image.pixels));
    image_ = QImage(
        rows->data(), rgb.width, rgb.height, qsizetype(rgb.width) * 3, QImage::Format_RGB888,
        [](void* p) { delete static_cast<imaging::PixelBytes*>(p); }, rows);
    naturalSize_ = QSize(rgb.ownWidth, rgb.ownHeight);
  }
  // A GIF or icon the toolkit could not read, or one without a size, draws
  // nothing: as damaged as one the decoder refused.
  shown_ = decoded && !(image_.isNull() && movie_ == nullptr) && !naturalSize_.isEmpty();
  notShown_ = decoded ? PictureError::Damaged : NotShownAfter(decoded.error());
}

const QImage& PictureBox::ScaledFor(const QSize& deviceSize, qreal dpr) {
  auto fits = [&](const QImage& image) {
    return !image.isNull() && image.size() == deviceSize && image.devicePixelRatio() == dpr;
  };
  if (fits(scaled_[0])) return scaled_[0];
  std::swap(scaled_[0], scaled_[1]);
  if (fits(scaled_[0])) return scaled_[0];
  if (deviceSize == image_.size()) {
    scaled_[0] = image_;
  } else {
    scaled_[0] = SmoothStretch(image_, deviceSize);
    ++stretches_;
  }
  scaled_[0].setDevicePixelRatio(dpr);
  return scaled_[0];
}

void PictureBox::PaintClient(QPainter& painter, const QSize& clientSize, qreal dpr) {
  const QRect target(QPoint(0, 0), clientSize);
  if (decodePending_) Decode();
  const bool stretched = !movie_ && !isIcon_ && !image_.isNull() && !naturalSize_.isEmpty();
  const QSize deviceSize(qRound(target.width() * dpr), qRound(target.height() * dpr));
  // The picture is stretched over the whole client area. An opaque picture
  // covering every pixel of it at ratio 1 (a snapshot, a plain screen) leaves
  // nothing of the background to see, so it is not filled first.
  const QImage* picture = stretched && !target.isEmpty() ? &ScaledFor(deviceSize, dpr) : nullptr;
  if (!picture || picture->hasAlphaChannel() || dpr != 1.0 || picture->size() != clientSize)
    painter.fillRect(target, background_);
  if (picture) {
    painter.drawImage(target.topLeft(), *picture);
    return;
  }
  if (!HasDecodedPicture() || naturalSize_.isEmpty()) return;
  if (target.isEmpty()) return;
  if (movie_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, movie_->currentImage());
    return;
  }
  if (isIcon_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
  }
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (border_ == PictureBorder::None) return;
  QPainter painter(this);
  DrawPictureBorder(painter, rect(), border_, palette());
}

void PictureBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) update();
  QWidget::changeEvent(event);
}

}  // namespace qv::detail
