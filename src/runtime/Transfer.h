#pragma once
// Pictures handed over without the file dialog: dropped on a window (its
// DropReceived event), taken from the clipboard (PasteKey) or put on it
// (CopyKey).
#include <string>
#include <string_view>

#include "base/ByteBuffer.h"
#include "runtime/ControlRef.h"
#include "runtime/RuntimeResult.h"
#include "runtime/Paths.h"

namespace qv {

enum class TransferSource {
  Drop,       // the drop being handled; nothing outside a DropReceived handler
  Clipboard,  // the system clipboard
};

// The first local file the source carries, its path byte for byte as the
// file system names it (not necessarily UTF-8); empty when it carries none.
HostPath GetTransferredFilePath(TransferSource source);

// Sets the picture box's picture to the image data the source carries, read
// as a picture file's bytes are, with the same bounds: in a format of the box
// (JPEG, BMP, GIF...) as it is, otherwise decoded by the toolkit's readers
// (SetPictureFromImageFile) into a 24-bit BMP file image of its pixels with
// transparent parts laid over the box's background colour. The error, the
// picture left as it was, is a PictureError: NoBytes when the source carries
// no image, NotRecognised when none decodes or is small enough to show.
RuntimeResult<> SetPictureFromTransfer(TransferSource source, PictureBoxRef control);

// Sets the picture box's picture to a picture file that the toolkit's image
// readers decode (PNG, WebP, TIFF, a GIF's first frame...), shown as image
// data is (see SetPictureFromTransfer). PictureError::NotRecognised, the
// picture left as it was, when no reader accepts the file or it claims more
// than 4096 x 4096 pixels.
RuntimeResult<> SetPictureFromImageFile(PictureBoxRef control, ByteView file);

// Puts a 24-bit BMP file image (a snapshot) on the clipboard as a picture that
// other programs paste: image/bmp holds these very bytes, image/png the same
// pixels. PictureError::NotRecognised, the clipboard untouched, when the
// bytes are no such BMP.
RuntimeResult<> PutPictureOnClipboard(ByteView bmpFileImage);

}  // namespace qv
