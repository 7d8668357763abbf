#pragma once
// Binds a window's DropReceived, PasteKey, CopyKey and SaveKey events to its
// frame.
class QMimeData;

namespace qv::detail {

struct WindowRecord;

void BindTransferEvents(WindowRecord& record);

// The data of the drop whose handler is running, or nullptr.
const QMimeData* CurrentDrop();

}  // namespace qv::detail
