// Pictures handed over without the file dialog: real drop events delivered
// to a window, Ctrl+V and Ctrl+C on it, and the clipboard they work through.
#include <gtest/gtest.h>
#include <png.h>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string_view>

#include "HostFileNames.h"
#include "HostilePictures.h"
#include "RuntimeTestSupport.h"
#include "TestImages.h"
#include "TestPictures.h"
#include "runtime/Events.h"
#include "runtime/FileDialog.h"
#include "runtime/Files.h"
#include "runtime/HostPathFiles.h"
#include "runtime/MessageBox.h"
#include "runtime/SnapshotFiles.h"
#include "runtime/Transfer.h"
#include "runtime/detail/TransferData.h"

namespace qv {
namespace {

using test::Control;
using test::Top;
using test::WaitFor;

// --- The file URL lists that drops and clipboards carry -------------------

TEST(UriList, FirstLocalFileIsDecodedToTheRawPathBytes) {
  // Each case is the text of one payload, the raw path bytes LocalFilePath should return from it,
  // and the MIME format it is stored under, which defaults to the plain URI list.
  struct Case {
    const char* list;
    std::string path;
    const char* format = "text/uri-list";
  };
  // Paths are percent-decoded to bytes, not to text: "%ff%FE" becomes the bytes 0xff 0xfe, and a
  // "%" not followed by two hex digits stays as it is. A "#" fragment is cut off, and the leading
  // action line of the copied-files format is skipped. An encoded NUL, a host other than empty,
  // "localhost" or the given name, or a scheme other than file gives an empty path.
  const Case cases[] = {
      {"file:///tmp/a.jpg", "/tmp/a.jpg"},
      {"file:///tmp/a.jpg\r\nfile:///tmp/b.jpg\r\n", "/tmp/a.jpg"},
      {"# comment\r\nhttps://example.org/c.png\r\nfile:///tmp/b%20c.jpg\r\n", "/tmp/b c.jpg"},
      {"FILE:///tmp/%ff%FE.bmp", "/tmp/\xff\xfe.bmp"},
      {"file://localhost/srv/x.jpg", "/srv/x.jpg"},
      {"file://ThisHost/srv/x.jpg", "/srv/x.jpg"},
      {"file:/srv/short-form.jpg", "/srv/short-form.jpg"},
      {"copy\nfile:///home/u/%E5%9B%BE.jpg", "/home/u/\xe5\x9b\xbe.jpg",
       "x-special/gnome-copied-files"},
      {"file:///tmp/a%5Cb.jpg", "/tmp/a\\b.jpg"},
      {"file:///tmp/\xe5\x9b\xbe x.jpg", "/tmp/\xe5\x9b\xbe x.jpg"},  // written unencoded
      {"file:///tmp/a\\b.jpg", "/tmp/a\\b.jpg"},
      {"file:///tmp/100%.jpg", "/tmp/100%.jpg"},
      {"file:///tmp/a.jpg#part", "/tmp/a.jpg"},
      // Nothing local to read.
      {"file://otherhost/srv/x.jpg", ""},
      {"https://example.org/d.png", ""},
      {"file:///tmp/a%00b.jpg", ""},
      {"file://", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    QMimeData data;
    data.setData(QString::fromLatin1(c.format), QByteArray(c.list));
    // "thishost" is passed as the local host name, so "ThisHost" counts as local (the case
    // differs) while "otherhost" does not.
    EXPECT_EQ(detail::LocalFilePath(data, QStringLiteral("thishost")), c.path) << c.list;
  }
}

// --- A window that takes pictures ---------------------------------------

constexpr Rgb kBackground{10, 20, 30};

// Reset in SetUp: how many times each bound window event ran.
int g_drops = 0, g_pastes = 0, g_copies = 0;
// The path the last drop reported, left empty when the drop carried image data instead of a file.
std::string g_droppedPath;

// Declared ahead so the references below, and the handlers that use them, can name the window
// defined after them.
extern const WindowLayout kWindow;
const PictureBoxRef kPic{&kWindow, "pic"};
const EditBoxRef kEdit{&kWindow, "edit"};
const PushButtonRef kButton{&kWindow, "button"};
const CommonDialogRef kDlg{&kWindow, "dlg"};

// As a program would: a file is read whole, image data shown as it is.
void OnDrop() {
  ++g_drops;
  // Bytes() is compared with the written path in the tests, so an unusual file name must come back
  // byte for byte.
  g_droppedPath = GetTransferredFilePath(TransferSource::Drop).Bytes();
  if (!g_droppedPath.empty()) {
    // A dropped file's whole content becomes the picture, which lets the test compare the held
    // picture with the file's bytes.
    SetPicture(kPic, ReadFileAtHostPath(HostPath(g_droppedPath)).value());
  } else {
    // Without a file path the drop's image data is converted instead; the test expecting a 24-bit
    // BMP goes through this branch.
    SetPictureFromTransfer(TransferSource::Drop, kPic);
  }
}
void OnPaste() {
  ++g_pastes;
  SetPictureFromTransfer(TransferSource::Clipboard, kPic);
}
void OnCopy() {
  ++g_copies;
  // Copies whatever bytes the picture box holds, which after a paste are the converted BMP.
  PutPictureOnClipboard(GetPicture(kPic));
}

// The hidden common dialog sits inside the picture box. kBackground is what transparent pixels of
// dropped or pasted image data are composited onto.
const WindowLayout kWindow{
    .name = "TransferWindow",
    .caption = "拖放",
    .outerWidth = 260,
    .outerHeight = 200,
    .controls = {{.kind = ControlKind::CommonDialog,
                  .name = "dlg",
                  .rect = {0, 0, 10, 10},
                  .parent = "pic",
                  .visible = false,
                  .text = ""},
                 {.kind = ControlKind::EditBox,
                  .name = "edit",
                  .rect = {130, 120, 100, 22},
                  .parent = "",
                  .tabStop = true,
                  .text = ""},
                 {.kind = ControlKind::PushButton,
                  .name = "button",
                  .rect = {10, 120, 100, 22},
                  .parent = "",
                  .tabStop = true,
                  .text = "按钮"},
                 {.kind = ControlKind::PictureBox,
                  .name = "pic",
                  .rect = {10, 10, 120, 80},
                  .parent = "",
                  .text = "",
                  .picture = {.border = PictureBorder::None, .background = kBackground}}}};

// The three window-level events routed to the handlers above. SetUp binds them before the window
// is loaded.
const EventBinding kTransferEvents[] = {
    {kWindow, WindowEvent::DropReceived, OnDrop},
    {kWindow, WindowEvent::PasteKey, OnPaste},
    {kWindow, WindowEvent::CopyKey, OnCopy},
};

// A 120 x 80 picture, drawn one to one: left half one colour, right half another.
ByteBuffer TwoColourBmp(Rgb left, Rgb right) {
  // 120 x 80 matches the picture box's rect, so grabbed pixels at x 10 and x 110 fall in the left
  // and right halves.
  return test::MakeBmp24(120, 80, [=](int x, int) { return x < 60 ? left : right; });
}

QImage Decoded(const ByteBuffer& bytes) {
  // Turns a held picture back into pixels. The result is a null image when the bytes are not a
  // BMP.
  return QImage::fromData(bytes.data(), int(bytes.size()), "BMP");
}

// Encodes to PNG in memory, giving the bytes a program would offer under "image/png".
QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Half opaque red, a quarter fully transparent, a quarter half-transparent white.
QImage TranslucentImage() {
  // 40 x 20: x below 20 is opaque red, the top right quarter has alpha 0, and the bottom right
  // quarter is white at alpha 128.
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(QColor(255, 0, 0));
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x)
      image.setPixel(x, y, y < 10 ? qRgba(0, 0, 0, 0) : qRgba(255, 255, 255, 128));
  return image;
}

// Compares the colour channels only, ignoring alpha, with a default slack of 2 per channel; pass 0
// for an exact match.
bool Near(QRgb pixel, Rgb c, int tolerance = 2) {
  return std::abs(qRed(pixel) - c.r) <= tolerance && std::abs(qGreen(pixel) - c.g) <= tolerance &&
         std::abs(qBlue(pixel) - c.b) <= tolerance;
}

// Percent-encodes every byte of a path but the plain ones, as file managers do.
std::string FileUrl(const std::string& path) {
  std::string url = test::FileUrlStart(path);
  for (unsigned char c : path) {
    // Letters, digits and "/._-" pass through. The unsigned char keeps isalnum's argument in range
    // for bytes above 127.
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      url += char(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      url += '%';
      // Each other byte becomes "%" and two uppercase hex digits; for example, a space (0x20)
      // becomes "%20" and 0xE5 becomes "%E5".
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  // CRLF ends the entry, as lines of a URI list end.
  return url + "\r\n";
}

// What the delivered events reported: whether enter was accepted, whether the drop was accepted,
// and the action the receiver chose.
struct DropOutcome {
  bool entered = false;
  bool dropped = false;
  Qt::DropAction action = Qt::IgnoreAction;
};

// Enter, move and drop over the widget, as the window system delivers them.
DropOutcome Drop(QWidget* over, const QMimeData& data,
                 Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
  DropOutcome outcome;
  // Aiming at the centre makes the events land inside whichever widget is passed.
  const QPoint at = over->rect().center();
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(over, &enter);
  outcome.entered = enter.isAccepted();
  // A refused enter ends the sequence with dropped false and IgnoreAction, since no move or drop
  // follows a refused enter.
  if (!outcome.entered) return outcome;
  QDragMoveEvent move(at + QPoint(1, 1), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(over, &move);
  QDropEvent drop(QPointF(at + QPoint(1, 1)), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(over, &drop);
  outcome.dropped = drop.isAccepted();
  // Shows which of the offered actions the receiver took; the tests expect a copy even when a move
  // is offered.
  outcome.action = drop.dropAction();
  return outcome;
}

class PictureTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    // These counters live at file scope, so without this reset one test's counts would carry into
    // the next.
    g_drops = g_pastes = g_copies = 0;
    g_droppedPath.clear();
    BindEvents(kTransferEvents);
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(LoadWindow(kWindow));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Top(kWindow)));
    // Every test starts from the all-blue picture, so a refused transfer shows as the picture
    // still equal to before.
    SetPicture(kPic, before);
  }
  void TearDown() override {
    test::UnloadAll({&kWindow});
    // Keeps one test's clipboard image or text from feeding a later test's paste.
    QGuiApplication::clipboard()->clear();
  }

  std::string WriteFile(const std::string& name, const ByteBuffer& bytes) {
    const std::string path = folder.path().toStdString() + "/" + name;
    std::ofstream(test::FsPath(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  static QImage Shown() {
    // Reads the box as drawn, so checks see the displayed result rather than the held bytes.
    QImage image = Control(kPic)->grab().toImage();
    image.setDevicePixelRatio(1.0);
    return image;
  }
  static QMimeData* UriList(const std::string& list) {
    // The caller owns the returned object; the tests hold it in a unique_ptr.
    auto* data = new QMimeData;
    data->setData("text/uri-list", QByteArray::fromStdString(list));
    return data;
  }
  static void Press(const char* control, QKeyCombination keys) {
    QWidget* target = Control(kWindow, control);
    // Focus decides where the key goes: in "edit" the keys are text editing, while from "button"
    // they reach the window's handlers.
    target->setFocus();
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
  }

  // Files written here go away with the fixture.
  QTemporaryDir folder;
  // The 120 x 80 all-blue BMP that each test expects to remain whenever a transfer is refused.
  const ByteBuffer before = TwoColourBmp({0, 0, 255}, {0, 0, 255});
};

TEST_F(PictureTransfer, DroppedFilesAreReadFromTheirExactPathAnywhereOnTheWindow) {
  const ByteBuffer picture = TwoColourBmp({255, 0, 0}, {0, 255, 0});
  // A name beyond ASCII (on Linux, one that is not UTF-8) is read as it is.
  for (const std::string& name : {std::string("plain.bmp"), test::UnusualFileName()}) {
    const std::string path = WriteFile(name, picture);
    SetPicture(kPic, before);
    std::unique_ptr<QMimeData> data(UriList(FileUrl(path)));
    // Dropped over a button, the drop still goes to the window, as a copy.
    const DropOutcome outcome = Drop(Control(kButton), *data);
    EXPECT_TRUE(outcome.entered && outcome.dropped) << name;
    EXPECT_EQ(outcome.action, Qt::CopyAction);
    EXPECT_EQ(g_droppedPath, path);
    // The file's bytes are held unchanged, not re-encoded.
    EXPECT_EQ(GetPicture(kPic), picture) << name;
    const QImage shown = Shown();
    EXPECT_TRUE(Near(shown.pixel(10, 40), {255, 0, 0})) << name;
    EXPECT_TRUE(Near(shown.pixel(110, 40), {0, 255, 0})) << name;
  }
  // One drop for each of the two names.
  EXPECT_EQ(g_drops, 2);
}

TEST_F(PictureTransfer, DroppedImageDataBecomesA24BitBmpOverTheBackground) {
  const QImage image = TranslucentImage();
  std::unique_ptr<QMimeData> asImage(new QMimeData);
  asImage->setImageData(image);
  std::unique_ptr<QMimeData> asPngBytes(new QMimeData);  // as another program offers it
  asPngBytes->setData("image/png", Png(image));
  // The same image, once as the toolkit's own image data and once as raw PNG bytes.
  for (const QMimeData* data : {asImage.get(), asPngBytes.get()}) {
    SetPicture(kPic, before);
    EXPECT_TRUE(Drop(Control(kPic), *data).dropped);
    // An empty path shows the image-data branch of OnDrop ran.
    EXPECT_EQ(g_droppedPath, "");
    const ByteBuffer held = GetPicture(kPic);
    // 54 bytes is a BMP's 14-byte file header plus its 40-byte info header.
    ASSERT_GE(held.size(), 54u);
    EXPECT_EQ(held[0], 'B');
    // Offset 28 is the info header's bits-per-pixel field, so the alpha channel was dropped.
    EXPECT_EQ(held[28], 24);  // bits a pixel
    const QImage pixels = Decoded(held);
    ASSERT_EQ(pixels.size(), QSize(40, 20));
    EXPECT_TRUE(Near(pixels.pixel(5, 5), {255, 0, 0}, 0));
    // A pixel with alpha 0 becomes exactly the background.
    EXPECT_TRUE(Near(pixels.pixel(30, 5), kBackground, 0));
    // White at alpha 128 over (10, 20, 30) comes to about 255·0.502 + 10·0.498 ≈ 133, then about
    // 138 and 143, within 2 of the expected values.
    EXPECT_TRUE(Near(pixels.pixel(30, 15), {132, 137, 142}));
    // Stretched over the whole client area.
    EXPECT_TRUE(Near(Shown().pixel(20, 20), {255, 0, 0}));
    EXPECT_TRUE(Near(Shown().pixel(100, 20), kBackground));
  }
}

// What the toolkit's image readers say (libpng's warnings among it).
QStringList g_imageReaderMessages;

void HearImageReaders(QtMsgType, const QMessageLogContext& context, const QString& message) {
  // Only the image-io category is kept, and a message without a category is skipped.
  if (context.category && std::string_view(context.category) == "qt.gui.imageio")
    g_imageReaderMessages << message;
}

// Image data is read as a picture file is, within the same bounds: a format
// of the box's own as it is (a scan bomb refused by its budget), a PNG's
// pixel chunks alone given to the toolkit's reader (its text is never
// unpacked), and nothing larger than 4096 x 4096 taken from that reader.
TEST_F(PictureTransfer, DroppedImageDataIsBoundedAsAPictureFileIs) {
  // Shadows the fixture's member with the same all-blue picture.
  const ByteBuffer before = TwoColourBmp({0, 0, 255}, {0, 0, 255});
  QImage green(30, 20, QImage::Format_RGB32);
  green.fill(QColor(0, 200, 0));
  QByteArray jpeg;
  QBuffer jpegBuffer(&jpeg);
  jpegBuffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(green.save(&jpegBuffer, "JPG", 95));
  const auto asBytes = [](const ByteBuffer& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
  };
  // 20,000,000 bytes of grey value 77: the pixel rows of an 8-bit greyscale 5000 x 4000 PNG.
  const std::vector<std::uint8_t> flat(5000 * 4000, 77);
  struct Case {
    const char* name;
    const char* type;
    QByteArray bytes;
    QSize shown;  // empty: refused, the picture left as it was
    // True when the held bytes must equal the dropped bytes; false when they are converted or the
    // drop is refused.
    bool heldAsGiven;
  };
  // A plain JPEG is kept as given. The scan bomb is refused. The text-bomb PNG is taken and
  // converted to an 8 x 8 picture. A PNG 5000 wide exceeds the 4096 limit and is refused, as is
  // one claiming 10000 x 10000.
  const Case cases[] = {
      {"JPEG", "image/jpeg", jpeg, QSize(30, 20), true},
      {"JPEG scan bomb", "image/jpeg", asBytes(imaging::test::MakeScanBombJpeg(4000, 4000, 3, 500)),
       QSize(), false},
      {"PNG text bomb", "image/png", asBytes(imaging::test::MakeTextBombPng(64, 16 << 20)),
       QSize(8, 8), false},
      {"PNG 5000 x 4000", "image/png",
       asBytes(imaging::test::MakePng(5000, 4000, PNG_COLOR_TYPE_GRAY, 8, flat)), QSize(), false},
      {"PNG claiming 10000 x 10000", "image/png",
       asBytes(imaging::test::MakeClaimingPng(10000, 10000, false)), QSize(), false},
  };
  // Installed for the loop and put back after it; no ASSERT in the loop can skip the restore.
  const QtMessageHandler previous = qInstallMessageHandler(HearImageReaders);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_imageReaderMessages.clear();
    SetPicture(kPic, before);
    std::unique_ptr<QMimeData> data(new QMimeData);
    data->setData(c.type, c.bytes);
    // The drop itself is accepted even when its content is refused; a refusal shows only as the
    // picture still equal to before.
    EXPECT_TRUE(Drop(Control(kPic), *data).dropped);
    const ByteBuffer held = GetPicture(kPic);
    if (c.shown.isEmpty()) {
      EXPECT_EQ(held, before);
    } else if (c.heldAsGiven) {
      EXPECT_EQ(asBytes(held), c.bytes);
    } else {
      EXPECT_EQ(Decoded(held).size(), c.shown);
    }
    // "zTXt" is PNG's compressed-text chunk type, so a reader message naming it means the text
    // chunk reached the decoder.
    EXPECT_TRUE(g_imageReaderMessages.filter("zTXt").isEmpty()) << "the text reached the reader";
  }
  qInstallMessageHandler(previous);
}

TEST_F(PictureTransfer, DropsWithoutAPictureOrOnlyToMoveAreRefused) {
  std::unique_ptr<QMimeData> text(new QMimeData);
  text->setText("/tmp/words.jpg");
  std::unique_ptr<QMimeData> remote(UriList("https://example.org/p.jpg\r\n"));
  for (const QMimeData* data : {text.get(), remote.get()})
    EXPECT_FALSE(Drop(Control(kPic), *data).entered);
  // A move would let the source delete its file.
  std::unique_ptr<QMimeData> file(UriList(FileUrl(WriteFile("m.bmp", before))));
  // With only a move offered, the drop is refused at enter.
  EXPECT_FALSE(Drop(Control(kPic), *file, Qt::MoveAction).entered);
  EXPECT_EQ(g_drops, 0);
}

TEST_F(PictureTransfer, NothingIsDroppedWhileADialogOrMessageBoxIsUp) {
  const std::string path = WriteFile("waiting.bmp", TwoColourBmp({255, 0, 0}, {255, 0, 0}));
  std::unique_ptr<QMimeData> data(UriList(FileUrl(path)));
  // Each entry blocks in its own modal event loop until the modal is closed.
  const std::function<void()> modals[] = {
      [] { ShowMessageBox("消息", 0); },
      [] { RunFileDialog(kDlg); },
  };
  for (const auto& runModal : modals) {
    // Starts true, so a drop that never ran still fails the checks below.
    DropOutcome outcome{true, true};
    // A zero timer fires inside the modal's loop, so the drop is tried while the modal is up.
    QTimer::singleShot(0, [&] {
      if (!WaitFor([] { return QApplication::activeModalWidget() != nullptr; }))
        ADD_FAILURE() << "no modal window";
      outcome = Drop(Control(kPic), *data);
      QWidget* modal = QApplication::activeModalWidget();
      // Closing the modal lets runModal return and the loop move on.
      if (auto* box = qobject_cast<QMessageBox*>(modal)) box->buttons().front()->click();
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) dialog->reject();
    });
    runModal();
    EXPECT_FALSE(outcome.entered);
    EXPECT_FALSE(outcome.dropped);
  }
  EXPECT_EQ(g_drops, 0);
  // Neither blocked drop changed the picture.
  EXPECT_EQ(GetPicture(kPic), before);
  // Once they are gone the same drop is taken.
  EXPECT_TRUE(Drop(Control(kPic), *data).dropped);
}

TEST_F(PictureTransfer, CtrlVAndCtrlCReachTheWindowButNotFromAnEditBox) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The translucent image, so the paste can be checked for compositing as a drop is.
  clipboard->setImage(TranslucentImage());
  Press("button", Qt::CTRL | Qt::Key_V);
  EXPECT_EQ(g_pastes, 1);
  const ByteBuffer pasted = GetPicture(kPic);
  // Pixel (30, 5) is transparent in the source and must equal the background exactly.
  EXPECT_TRUE(Near(Decoded(pasted).pixel(30, 5), kBackground, 0));

  Press("button", Qt::CTRL | Qt::Key_C);
  EXPECT_EQ(g_copies, 1);
  // Ctrl+C offers the held BMP bytes unchanged under "image/bmp".
  EXPECT_EQ(clipboard->mimeData()->data("image/bmp"),
            QByteArray(reinterpret_cast<const char*>(pasted.data()), qsizetype(pasted.size())));
  const QImage png = QImage::fromData(clipboard->mimeData()->data("image/png"), "PNG");
  // The PNG also offered decodes to the same pixels once both are RGB32.
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
            Decoded(pasted).convertToFormat(QImage::Format_RGB32));
  // The copied PNG is the file Save as writes of the same picture.
  const ByteBuffer saved = EncodeSnapshot(pasted, PictureFileType::Png).value();
  // Byte-identical to EncodeSnapshot's PNG output for the same picture.
  EXPECT_EQ(clipboard->mimeData()->data("image/png"),
            QByteArray(reinterpret_cast<const char*>(saved.data()), qsizetype(saved.size())));

  // In the edit box they are text paste and copy, and reach no handler.
  clipboard->setText("粘贴的字");
  // Paste in the edit box inserts the text and the paste counter stays at 1.
  Press("edit", Qt::CTRL | Qt::Key_V);
  EXPECT_EQ(GetEditText(kEdit), "粘贴的字");
  auto* edit = static_cast<QLineEdit*>(Control(kEdit));
  edit->setSelection(0, 2);
  Press("edit", Qt::CTRL | Qt::Key_C);
  // Only the two selected characters are copied.
  EXPECT_EQ(clipboard->text(), QStringLiteral("粘贴"));
  // Their look-alikes mean nothing on the window.
  for (QKeyCombination keys : {Qt::SHIFT | Qt::Key_Insert, Qt::CTRL | Qt::Key_Insert,
                               Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::SHIFT | Qt::Key_V})
    Press("button", keys);
  // None of the look-alike keys reached a handler.
  EXPECT_EQ(g_pastes, 1);
  EXPECT_EQ(g_copies, 1);
  EXPECT_EQ(GetPicture(kPic), pasted);
}

TEST_F(PictureTransfer, AClipboardWithoutAPictureLeavesEverythingAsItWas) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText("只是文字");
  // A text-only clipboard yields no picture and a false result.
  EXPECT_FALSE(SetPictureFromTransfer(TransferSource::Clipboard, kPic));
  EXPECT_TRUE(GetTransferredFilePath(TransferSource::Clipboard).empty());
  EXPECT_EQ(GetPicture(kPic), before);
  // Outside a drop there is no drop to read.
  EXPECT_TRUE(GetTransferredFilePath(TransferSource::Drop).empty());
  // With no drop under way, the drop source yields nothing.
  EXPECT_FALSE(SetPictureFromTransfer(TransferSource::Drop, kPic));
  // Only a BMP file image goes onto the clipboard.
  const ByteBuffer notBmp{'G', 'I', 'F', '8', '9', 'a', 0, 0};
  // Bytes not starting as a BMP file are refused; the clipboard's text is left in place.
  EXPECT_FALSE(PutPictureOnClipboard(notBmp));
  EXPECT_FALSE(PutPictureOnClipboard({}));
  EXPECT_EQ(clipboard->text(), QStringLiteral("只是文字"));
}

}  // namespace
}  // namespace qv
