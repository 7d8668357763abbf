"""Drives the running program through the accessibility bus alone: checks the
tree a screen reader sees, puts the three lines given as arguments into the
edit boxes, applies them, reads the captions back, saves, reads the message,
saves once more where the JPEG cannot be written, reads that message and
closes the program. Arguments: the three lines, the program's drive folder."""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

LINES = sys.argv[1:4]
DRIVES = sys.argv[4]  # the folder the program's drive letters map to
events = []  # (kind, role, text) of the events heard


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
    return toolbar, stage, edits, captions


def journey(app, toolbar, stage, edits, captions):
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
    wait_for("text-changed events", lambda: all(
        any(kind.startswith("object:text-changed:insert") and role == "label" and data == line
            for kind, role, _, _, data in events) for line in LINES), timeout=5)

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
                                           "object:state-changed:focused", "window")
    app = wait_for("the program on the bus", program)
    toolbar, stage, edits, captions = check_tree(app)
    journey(app, toolbar, stage, edits, captions)
    press(one(stage, "push button", "关闭"))
    print("accessibility journey: ok")


main()
