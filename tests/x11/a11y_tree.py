#!/usr/bin/python3
"""Reads the game's accessibility tree through AT-SPI (pyatspi) for tests/x11/a11y.sh.

Usage: a11y_tree.py PID CHECK [ARGUMENT...]

PID is the game's process id; its application is looked up on the AT-SPI bus by it. Every check
prints one line per thing it checked; on a failure it prints "FAIL: ..." with what it found
instead and exits with status 1. Checks that wait for something poll the tree with short sleeps up
to a bound, and read it afresh each time: the library caches names, states and children, and no
events are read here to keep that cache up to date.

Checks:
  main                      the main window: title, commands, magnifiers, menus, date, picture,
                            names of all focusable objects, the focus on "ОТЧЕТ"
                            (report, decisions and grade check the names of theirs as well)
  report new|any            the report dialog; "new" also checks the figures of a new game
  decisions                 the decision dialog's fields and the focus on the first one
  focus WINDOW ROLE NAME [SECONDS]
                            waits until the focused object of the window WINDOW is a showing ROLE
                            named NAME; with NAME "~" plus a regular expression, the name matches it
  field NAME TEXT           waits until the focused object is the text field NAME holding TEXT
  running                   while a cycle runs: the focus on the date label, the commands and
                            menus disabled
  next                      after a report closes: waits until the grade, another report, the
                            out-of-money message or the focus back on "ЗАПУСК ЦИКЛА" comes, and
                            prints "grade", "report", "nomoney" or "cycle"
  grade                     the grade dialog
  named WINDOW              every showing focusable object of the window WINDOW has a name
  date TEXT                 the main window's date label is named TEXT
  dump                      the whole tree, for a person reading a failure
"""

import re
import sys
import time

import pyatspi

MAIN_TITLE = 'Имитационная игра "ТАРНОВА"'
COMMANDS = ["ОТЧЕТ", "МЕТЕО ПРОГНОЗ", "ПРОГНОЗ СБРОСА", "ВВОД ДАННЫХ", "ЗАПУСК ЦИКЛА", "ВЫХОД"]
MAGNIFIERS = ["Увеличить окно", "Уменьшить окно"]
MENUS = ["Игра", "Вид", "Справка"]
FIELDS = [
    "Откачка загрязненной воды",
    "Подкачка чистой воды в зону 1",
    "Аэрация в зоне 2",
    "Аэрация в зоне 3",
    "Длительность следующего цикла",
]
DATE = re.compile(r"^([1-9]|[12][0-9]|3[01]) (июня|июля)$")


class Failure(Exception):
    pass


def ok(text):
    print("ok: " + text, flush=True)


def states(obj):
    try:
        return obj.getState()
    except Exception:  # the object went away while it was read
        return None


def has(obj, state):
    s = states(obj)
    return s is not None and s.contains(state)


def role(obj):
    try:
        return obj.getRoleName()
    except Exception:
        return "?"


def name(obj):
    try:
        return obj.name or ""
    except Exception:
        return ""


def description(obj):
    try:
        return obj.description or ""
    except Exception:
        return ""


def children(obj):
    try:
        count = obj.childCount
    except Exception:
        return []
    found = []
    for i in range(count):
        try:
            child = obj.getChildAtIndex(i)
        except Exception:
            child = None
        if child is not None:
            found.append(child)
    return found


STATE_WORDS = [
    (pyatspi.STATE_SHOWING, "showing"),
    (pyatspi.STATE_ENABLED, "enabled"),
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_ACTIVE, "active"),
    (pyatspi.STATE_EDITABLE, "editable"),
]


def show(obj):
    """One line about an object: role, name, the states that matter here."""
    s = states(obj)
    words = [w for st, w in STATE_WORDS if s is not None and s.contains(st)]
    return "%s %r [%s]" % (role(obj), name(obj), ",".join(words))


def descendants(obj, showing_only=False):
    """The object's descendants, depth first; with showing_only, no branch that is not showing."""
    for child in children(obj):
        if showing_only and not has(child, pyatspi.STATE_SHOWING):
            continue
        yield child
        yield from descendants(child, showing_only)


def find_app(pid, bound=15.0):
    end = time.monotonic() + bound
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        if time.monotonic() > end:
            names = [name(a) for a in children(desktop)]
            raise Failure("no application of process %d on the AT-SPI bus (there: %r)"
                          % (pid, names))
        time.sleep(0.1)


def fresh(pid):
    """The application, its cached properties dropped so that every read goes to the game."""
    app = find_app(pid)
    app.clear_cache()
    return app


def windows(app, title=None):
    """The showing top-level windows of the application, or those titled title."""
    return [w for w in children(app)
            if has(w, pyatspi.STATE_SHOWING) and (title is None or name(w) == title)]


def window(pid, title, bound=10.0):
    """Waits for the showing top-level window titled title and returns it."""
    end = time.monotonic() + bound
    while True:
        app = fresh(pid)
        found = windows(app, title)
        if found:
            return found[0]
        if time.monotonic() > end:
            there = [show(w) for w in children(app)]
            raise Failure("no showing window %r; the application has: %s"
                          % (title, "; ".join(there)))
        time.sleep(0.1)


def focused_in(win):
    return [o for o in descendants(win, showing_only=True) if has(o, pyatspi.STATE_FOCUSED)]


def focused_anywhere(app):
    return [(name(w), o) for w in children(app) for o in descendants(w)
            if has(o, pyatspi.STATE_FOCUSED)]


def focus_report(app):
    """What has the focus in the whole application, for a failure message."""
    found = focused_anywhere(app)
    if not found:
        return "no object of the application has the focused state"
    return "; ".join("%s in window %r" % (show(o), w) for w, o in found)


def matches(obj, want_role, want_name):
    if role(obj) != want_role or not has(obj, pyatspi.STATE_SHOWING):
        return False
    if want_name.startswith("~"):
        return re.search(want_name[1:], name(obj)) is not None
    return name(obj) == want_name


def wait_focus(pid, title, want_role, want_name, bound):
    """Waits until the focused object of the window title is a showing want_role named want_name."""
    end = time.monotonic() + bound
    while True:
        app = fresh(pid)
        for win in windows(app, title):
            focus = focused_in(win)
            if len(focus) == 1 and matches(focus[0], want_role, want_name):
                return focus[0]
        if time.monotonic() > end:
            raise Failure("after %.1f s the focus in %r is not on the %s %r: %s"
                          % (bound, title, want_role, want_name, focus_report(app)))
        time.sleep(0.1)


def one(win, want_role, want_name):
    found = [o for o in descendants(win) if role(o) == want_role and name(o) == want_name]
    if not found:
        same = [show(o) for o in descendants(win) if name(o) == want_name]
        raise Failure("no %s named %r in %r%s" % (want_role, want_name, name(win),
                      " (by that name: %s)" % "; ".join(same) if same else ""))
    return found[0]


def all_named(win):
    """Every showing focusable object of the window win has a name."""
    focusable = [o for o in descendants(win, showing_only=True) if has(o, pyatspi.STATE_FOCUSABLE)]
    unnamed = [show(o) for o in focusable if not name(o).strip()]
    if unnamed:
        raise Failure("focusable objects without a name in %r: %s"
                      % (name(win), "; ".join(unnamed)))
    ok("all %d showing focusable objects in %r have a name" % (len(focusable), name(win)))


def check_main(pid):
    main = window(pid, MAIN_TITLE)
    if role(main) != "frame":
        raise Failure("the main window is a %s, not a frame" % role(main))
    ok("main frame %r" % name(main))
    for command in COMMANDS:
        button = one(main, "push button", command)
        if not has(button, pyatspi.STATE_SHOWING) or not has(button, pyatspi.STATE_ENABLED):
            raise Failure("command %s" % show(button))
        ok("push button %r, showing and enabled" % command)
    for magnifier in MAGNIFIERS:
        found = [o for o in descendants(main)
                 if name(o) == magnifier and has(o, pyatspi.STATE_SHOWING)]
        if not found:
            raise Failure("no showing magnifier named %r" % magnifier)
        ok("magnifier %s" % show(found[0]))
    bars = [o for o in descendants(main) if role(o) == "menu bar"]
    if len(bars) != 1:
        raise Failure("%d menu bars in the main window" % len(bars))
    titles = [name(o) for o in children(bars[0])]
    if titles != MENUS:
        raise Failure("menu titles %r, not %r" % (titles, MENUS))
    ok("menu titles %s" % ", ".join(titles))
    date = one(main, "label", "1 июня")
    if not has(date, pyatspi.STATE_SHOWING):
        raise Failure("date %s" % show(date))
    ok("date label %r" % name(date))
    months = [show(o) for o in descendants(main, showing_only=True)
              if role(o) == "label" and name(o).strip() in ("июня", "июля")]
    if months:
        raise Failure("the month is a label of its own besides the date: %s" % "; ".join(months))
    ok("no showing label holds the month alone")
    images = [o for o in descendants(main, showing_only=True) if role(o) == "image"]
    named = [o for o in images if name(o).strip()]
    if not named:
        raise Failure("no showing image with a name (images: %s)"
                      % "; ".join(show(o) for o in images))
    if not any(name(o).startswith("Картинка: озеро") for o in named):
        raise Failure("no image named 'Картинка: озеро...': %s" % "; ".join(show(o) for o in named))
    ok("image %r" % name(named[0]))
    for win in windows(fresh(pid)):
        all_named(win)
    wait_focus(pid, MAIN_TITLE, "push button", "ОТЧЕТ", 5)
    ok("the focus is on 'ОТЧЕТ'")


def check_report(pid, kind):
    report = window(pid, "Отчет")
    if role(report) != "dialog":
        raise Failure("the report is a %s, not a dialog" % role(report))
    ok("dialog 'Отчет'")
    text = description(report)
    prefix = ("Дата: 1 июня. Денежная сумма: 300 грн  0 коп. Уровень воды: 10 м. Нарушены пределы: "
              if kind == "new" else "Дата: ")
    if not text.startswith(prefix):
        raise Failure("the report's description %r does not begin %r" % (text, prefix))
    ok("description %r" % text)
    if kind == "new":
        all_named(report)
        one(report, "label", "Дата: 1 июня")
        ok("label 'Дата: 1 июня'")
        # The cells of the table, whatever role they take.
        for cell in ["Органика, зона Фабрика: 41.2 мг/л, выше предела 40",
                     "Кислород, зона Завод: 2 мг/л, не ниже предела 2"]:
            found = [o for o in descendants(report, showing_only=True) if name(o) == cell]
            if not found:
                raise Failure("no showing object named %r in the report" % cell)
            ok("cell %s" % show(found[0]))
    wait_focus(pid, "Отчет", "push button", "OK", 5)
    ok("the focus is on OK")


def check_decisions(pid):
    dialog = window(pid, "Ввод данных")
    ok("dialog 'Ввод данных'")
    for field_name in FIELDS:
        field = one(dialog, "text", field_name)
        if not has(field, pyatspi.STATE_SHOWING) or not has(field, pyatspi.STATE_EDITABLE):
            raise Failure("field %s" % show(field))
        if not description(field).startswith("Допустимые значения: от "):
            raise Failure("field %r has the description %r" % (field_name, description(field)))
        ok("field %r, editable: %r" % (field_name, description(field)))
    all_named(dialog)
    first = wait_focus(pid, "Ввод данных", "text", FIELDS[0], 5)
    text = first.queryText()
    value = text.getText(0, -1)
    selected = [tuple(text.getSelection(i)) for i in range(text.getNSelections())]
    if not value or selected != [(0, len(value))]:
        raise Failure("the first field holds %r with the selections %r, not all of it selected"
                      % (value, selected))
    ok("the focus is on %r, its text %r selected" % (FIELDS[0], value))


def wait_field(pid, field, value, bound=5.0):
    end = time.monotonic() + bound
    while True:
        app = fresh(pid)
        focus = [o for w in windows(app, "Ввод данных") for o in focused_in(w)]
        got = None
        if len(focus) == 1 and role(focus[0]) == "text" and name(focus[0]) == field:
            got = focus[0].queryText().getText(0, -1)
            if got == value:
                ok("the focus is on %r holding %r" % (field, value))
                return
        if time.monotonic() > end:
            raise Failure("the focus is not on %r holding %r (it holds %r): %s"
                          % (field, value, got, focus_report(app)))
        time.sleep(0.1)


def check_running(pid, bound=5.0):
    """While a cycle runs: the focus on the date label, the six commands and the three menus not
    enabled. Read as focus, commands, focus again, so that the commands were read while the cycle
    still ran."""
    end = time.monotonic() + bound
    while True:
        app = fresh(pid)
        main = windows(app, MAIN_TITLE)
        focus = focused_in(main[0]) if main else []
        if len(focus) == 1 and matches(focus[0], "label", "~" + DATE.pattern):
            date = name(focus[0])
            controls = [o for o in descendants(main[0])
                        if (role(o) == "push button" and name(o) in COMMANDS)
                        or (role(o) == "menu item" and name(o) in MENUS)]
            enabled = [name(o) for o in controls if has(o, pyatspi.STATE_ENABLED)]
            after = focused_in(main[0])
            if len(after) == 1 and after[0] == focus[0]:
                if len(controls) != len(COMMANDS) + len(MENUS) or enabled:
                    raise Failure("while the cycle runs (date %r) of %d commands and menus these "
                                  "are enabled: %r" % (date, len(controls), enabled))
                ok("while the cycle runs the focus is on the date label %r; the six commands and "
                   "the three menus are disabled" % date)
                return
        if windows(app, "Отчет") or time.monotonic() > end:
            raise Failure("no focus on the date label while the cycle ran: %s" % focus_report(app))
        time.sleep(0.05)


def wait_next(pid, bound=20.0):
    """After a report closed: what comes next. The focus back on "ЗАПУСК ЦИКЛА" counts only when
    it is seen twice 0.3 s apart with no other window showing."""
    end = time.monotonic() + bound
    seen = None
    while True:
        app = fresh(pid)
        # A tooltip under the pointer, which stays where it is, is no window of the game's.
        others = [name(w) for w in windows(app) if name(w) != MAIN_TITLE and role(w) != "tool tip"]
        for title, word in [("Оценка действий", "grade"), ("Отчет", "report"),
                            ("Закончились деньги", "nomoney")]:
            if title in others:
                print(word)
                return
        if others:
            raise Failure("unexpected window(s) %r after the report" % others)
        main = windows(app, MAIN_TITLE)
        focus = focused_in(main[0]) if main else []
        if len(focus) == 1 and matches(focus[0], "push button", "ЗАПУСК ЦИКЛА"):
            if seen is not None and time.monotonic() - seen >= 0.3:
                print("cycle")
                return
            seen = seen or time.monotonic()
        else:
            seen = None
        if time.monotonic() > end:
            raise Failure("after the report neither the focus came back to 'ЗАПУСК ЦИКЛА' nor did "
                          "another window come: %s" % focus_report(app))
        time.sleep(0.1)


def check_grade(pid):
    grade = window(pid, "Оценка действий")
    text = description(grade)
    for part in ["Оценка: ", "Штрафных баллов: "]:
        if part not in text:
            raise Failure("the grade's description %r has no %r" % (text, part))
    ok("dialog 'Оценка действий', description %r" % text)
    all_named(grade)
    wait_focus(pid, "Оценка действий", "push button", "Новая игра", 5)
    ok("the focus is on 'Новая игра'")


def check_date(pid, want):
    main = window(pid, MAIN_TITLE)
    labels = [name(o) for o in descendants(main, showing_only=True)
              if role(o) == "label" and DATE.match(name(o))]
    if labels != [want]:
        raise Failure("date labels %r, not %r" % (labels, want))
    ok("date label %r" % want)


def dump(pid):
    app = fresh(pid)

    def walk(obj, depth):
        text = description(obj)
        print("  " * depth + show(obj) + (" desc=%r" % text if text else ""))
        for child in children(obj):
            walk(child, depth + 1)
    walk(app, 0)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    pid, check, args = int(argv[1]), argv[2], argv[3:]
    try:
        if check == "main":
            check_main(pid)
        elif check == "report":
            check_report(pid, args[0])
        elif check == "decisions":
            check_decisions(pid)
        elif check == "focus":
            bound = float(args[3]) if len(args) > 3 else 5.0
            found = wait_focus(pid, args[0], args[1], args[2], bound)
            ok("the focus in %r is on %s" % (args[0], show(found)))
        elif check == "field":
            wait_field(pid, args[0], args[1])
        elif check == "running":
            check_running(pid)
        elif check == "next":
            wait_next(pid)
        elif check == "grade":
            check_grade(pid)
        elif check == "named":
            all_named(window(pid, args[0]))
        elif check == "date":
            check_date(pid, args[0])
        elif check == "dump":
            dump(pid)
        else:
            print("unknown check %r" % check, file=sys.stderr)
            return 2
    except Failure as failure:
        print("FAIL: %s" % failure, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
