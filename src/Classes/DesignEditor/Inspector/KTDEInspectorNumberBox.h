// The undo keys in the inspectors' number boxes: Ctrl+Z and Ctrl+Shift+Z
// (and the desktop's other undo and redo keys) take back and give back the
// design's steps, as 編集 ▸ 取り消す and やり直す do, instead of the box's own
// text history, which would leave the item with the value typed. A value
// typed and not yet entered is entered first, so the undo takes it back.
#pragma once

class QLineEdit;

namespace KTDEInspectorNumberBox {
void handUndoKeysToWindow(QLineEdit *box);
}
