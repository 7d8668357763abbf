"""Drives the running program through the accessibility bus alone: checks the
tree a screen reader sees, asks the edit boxes and labels for their text
piece by piece as a screen reader moving its caret does (every offset, every
kind of piece, each answer within a short bound), puts the three lines given
as arguments into the edit boxes, applies them, hears them announced, reads
the captions back, saves, reads the message, saves once more where the JPEG
cannot be written, reads that message, asks the open dialog's name box for
its text pieces too and closes the program. Arguments: the three lines, the
program's drive folder."""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

LINES = sys.argv[1:4]
DRIVES = sys.argv[4]  # the folder the program's drive letters map to
events = []  # (kind, role, text) of the events heard
# Texts an edit box is asked about: Chinese first (the word at offset 0 of
# such text is what a screen reader asks when the caret goes Home), mixed,
# emoji, one character, none.
PIECE_TEXTS = ["你好世界，今天天气很好。", "Hello 世界, ok! 第二句。", "a👍🏽b 👨‍👩‍👧", "你", ""]
BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START,
              pyatspi.TEXT_BOUNDARY_WORD_END, pyatspi.TEXT_BOUNDARY_SENTENCE_START,
              pyatspi.TEXT_BOUNDARY_SENTENCE_END, pyatspi.TEXT_BOUNDARY_LINE_START,
              pyatspi.TEXT_BOUNDARY_LINE_END]
GRANULARITIES = [pyatspi.TEXT_GRANULARITY_CHAR, pyatspi.TEXT_GRANULARITY_WORD,
                 pyatspi.TEXT_GRANULARITY_SENTENCE, pyatspi.TEXT_GRANULARITY_LINE,
                 pyatspi.TEXT_GRANULARITY_PARAGRAPH]
PIECE_BOUND = 0.1  # seconds one answer may take


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, find, timeout=10.0):
    """Polls find() (pumping events) until it returns something truthy."""
    end = time.monotonic() + timeout
    while True:
        pump()
        try:
            found = find()
        except Exception:  # the tree is still being built
            found = None
        if found:
            return found
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(0.05)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Quorvane":
            return app
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_all(node, role, name=None):
    return [a for a in descendants(node)
            if a.getRoleName() == role and (name is None or a.name == name)]


def one(node, role, name):
    found = find_all(node, role, name)
    if len(found) != 1:
        fail(f"{len(found)} {role} named {name!r}")
    return found[0]


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def targets(node, relation):
    out = []
    for r in node.getRelationSet():
        if r.getRelationType() == relation:
            out += [r.getTarget(i) for i in range(r.getNTargets())]
    return out


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = next((i for i, n in enumerate(names) if n.lower() == "press"), None)
    if index is None:
        fail(f"{node.name!r} has no press action: {names}")
    action.doAction(index)


def y_of(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y


def frames_of(app):
    return {f.name: f for f in app if f is not None and f.getRoleName() == "frame"}


def heard(event):
    try:
        events.append((event.type, event.source.getRoleName(), event.source.name,
                       event.detail1, event.any_data))
    except Exception:
        pass


def check_text_pieces(node, what):
    """Every piece before, at and after every offset (the ends and past them
    included), by boundary and by granularity: each answered within the
    bound, inside the text, and the word at 0 of Chinese text not the whole."""
    text = node.queryText()
    size = text.characterCount
    whole = text.getText(0, size)
    # Asking by granularity is newer than the toolkit (6.4), which answers it
    # with an error at once: then only the boundaries are asked.
    try:
        text.getStringAtOffset(0, pyatspi.TEXT_GRANULARITY_CHAR)
        granularities = GRANULARITIES
    except Exception:
        granularities = []
    asks = []
    for offset in range(-1, size + 2):
        for boundary in BOUNDARIES:
            asks += [(f"{call.__name__}({offset}, {boundary})", call, offset, boundary)
                     for call in (text.getTextBeforeOffset, text.getTextAtOffset,
                                  text.getTextAfterOffset)]
        asks += [(f"getStringAtOffset({offset}, {g})", text.getStringAtOffset, offset, g)
                 for g in granularities]
    for name, call, offset, kind in asks:
        start = time.monotonic()
        try:
            piece, first, last = call(offset, kind)
        except Exception as error:
            fail(f"{what} {whole!r}: {name} failed: {error}")
        took = time.monotonic() - start
        if took > PIECE_BOUND:
            fail(f"{what} {whole!r}: {name} took {took:.3f} s")
        if piece and not (0 <= first <= last <= size):
            fail(f"{what} {whole!r}: {name} gave {piece!r} at [{first}, {last})")
    if whole.startswith("你好世界"):
        word = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)[0]
        if word != "你好":
            fail(f"{what}: the first word of {whole!r} is {word!r}")


def check_tree(app):
    frames = wait_for("both frames", lambda: (lambda f: f if len(f) == 2 else None)(frames_of(app)))
    if set(frames) != {"编辑 工具栏", "Quorvane"}:
        fail(f"frames {sorted(frames)}")
    toolbar, stage = frames["编辑 工具栏"], frames["Quorvane"]

    edits = []
    for name in ["对话一", "对话二", "对话三"]:
        edit = one(toolbar, "text", name)
        label = one(toolbar, "label", name)
        if text_of(label) != name:
            fail(f"label text {text_of(label)!r}")
        if targets(edit, pyatspi.RELATION_LABELLED_BY) != [label]:
            fail(f"{name}: edit box not labelled by its label")
        if targets(label, pyatspi.RELATION_LABEL_FOR) != [edit]:
            fail(f"{name}: label not a label for its edit box")
        states = edit.getState()
        for state in (pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE):
            if not states.contains(state):
                fail(f"{name}: edit box not {state}")
        edits.append(edit)
    # Focus moved to the first box is announced with its label.
    edits[0].queryComponent().grabFocus()
    wait_for("focus announced as 对话一", lambda: any(
        kind == "object:state-changed:focused" and detail == 1 and name == "对话一"
        for kind, _, name, detail, _ in events))

    buttons = {b.name for b in find_all(app, "push button")}
    if buttons != {"生成效果", "关闭", "打开图片", "保存图片"}:
        fail(f"buttons {sorted(buttons)}")
    picture = one(stage, "image", "内置图片")
    captions = sorted((a for a in find_all(picture, "label") if a.getState().contains(
        pyatspi.STATE_VISIBLE)), key=y_of)
    if len(captions) != 3 or any(text_of(c) for c in captions):
        fail(f"captions {[text_of(c) for c in captions]}")
    # Nothing the reader meets is an unnamed control.
    for node in find_all(toolbar, "filler") + find_all(stage, "filler"):
        if node.childCount == 0 and node.getState().contains(pyatspi.STATE_SHOWING):
            fail("an empty filler is shown")
    check_text_pieces(one(toolbar, "label", "对话一"), "label")
    return toolbar, stage, edits, captions


def journey(app, toolbar, stage, edits, captions):
    for line in PIECE_TEXTS:
        edits[0].queryEditableText().setTextContents(line)
        wait_for("the edit box's text", lambda: text_of(edits[0]) == line)
        check_text_pieces(edits[0], "edit box")
    for edit, line in zip(edits, LINES):
        edit.queryEditableText().setTextContents(line)
    read = [text_of(e) for e in edits]
    if read != LINES:
        fail(f"edit boxes hold {read}")

    press(one(toolbar, "push button", "生成效果"))
    wait_for("the captions", lambda: [text_of(c) for c in captions] == LINES)
    for caption, line in zip(captions, LINES):
        if caption.name != line:
            fail(f"caption named {caption.name!r}")
        check_text_pieces(caption, "caption")
    wait_for("text-changed events", lambda: all(
        any(kind.startswith("object:text-changed:insert") and role == "label" and data == line
            for kind, role, _, _, data in events) for line in LINES), timeout=5)
    # Read out wherever the focus is: the new captions appear as a
    # notification, which screen readers say as it appears.
    wait_for("the captions announced", lambda: any(
        kind == "object:state-changed:showing" and role == "notification" and detail == 1
        and name == "\n".join(LINES) for kind, role, name, detail, _ in events), timeout=5)
    for notification in find_all(app, "notification"):
        if notification.getState().contains(pyatspi.STATE_SHOWING):
            fail("the notification is drawn")

    if save_and_read(app, stage) != "以保存到D盘内":
        fail("the save's message is not read")
    # A failed save's message is read as well: a folder where the JPEG goes.
    jpeg = os.path.join(DRIVES, "C", "1.jpg")
    os.remove(jpeg)
    os.mkdir(jpeg)
    said = save_and_read(app, stage)
    if "c:\\1.jpg" not in said or "以保存到D盘内" in said:
        fail(f"the failed save's message says {said!r}")
    os.rmdir(jpeg)


def check_dialog_name_box(app, stage):
    """The open dialog's name box, a line edit of the toolkit's own, answers
    its text pieces at once too; the dialog is then cancelled."""
    press(one(stage, "push button", "打开图片"))
    dialog = wait_for("the open dialog", lambda: next(
        (d for d in find_all(app, "dialog") if d.getState().contains(pyatspi.STATE_SHOWING)),
        None))
    boxes = [t for t in find_all(dialog, "text") if t.getState().contains(pyatspi.STATE_EDITABLE)
             and t.getState().contains(pyatspi.STATE_FOCUSED)]
    if len(boxes) != 1:
        fail(f"{len(boxes)} focused name boxes in the open dialog")
    boxes[0].queryEditableText().setTextContents(PIECE_TEXTS[0])
    wait_for("the name box's text", lambda: text_of(boxes[0]) == PIECE_TEXTS[0])
    check_text_pieces(boxes[0], "the dialog's name box")
    cancel = [b for b in find_all(dialog, "push button") if b.name in ("Cancel", "取消")]
    if not cancel:
        fail("no Cancel button in the open dialog")
    press(cancel[0])
    wait_for("the dialog to close", lambda: not any(
        d.getState().contains(pyatspi.STATE_SHOWING) for d in find_all(app, "dialog")))


def save_and_read(app, stage):
    """Presses 保存图片 and returns the text of the message, once answered."""
    events.clear()
    press(one(stage, "push button", "保存图片"))
    alert = wait_for("the message", lambda: next(iter(find_all(app, "alert")), None))
    # A reader speaks an alert when it becomes the active window.
    wait_for("the message announced", lambda: any(
        kind == "window:activate" and role == "alert" for kind, role, _, _, _ in events))
    said = "\n".join(a.name for a in find_all(alert, "label") if a.name)
    press(find_all(alert, "push button")[0])
    wait_for("the message to close", lambda: not find_all(app, "alert"))
    return said


def main():
    pyatspi.Registry.registerEventListener(heard, "object:text-changed",
                                           "object:state-changed:focused",
                                           "object:state-changed:showing", "window")
    app = wait_for("the program on the bus", program)
    toolbar, stage, edits, captions = check_tree(app)
    journey(app, toolbar, stage, edits, captions)
    check_dialog_name_box(app, stage)
    press(one(stage, "push button", "关闭"))
    print("accessibility journey: ok")


main()
