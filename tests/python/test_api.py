# SPDX-License-Identifier: MIT
"""The Python classes offer what the C++ classes declare: every property, signal, invokable and
enum of the C++ meta-object, and every public method of the header, so that a C++ addition
without its SIP line fails here, naming what is missing."""
import os
import re

import pytest
from PyQt6.QtCore import QMetaMethod, QObject

import flowpanel

HEADERS = os.environ.get("FLOW_HEADERS",
                         os.path.join(os.path.dirname(__file__), "..", "..", "qtflow"))

# class name, header
CLASSES = [("FlowLayout", "flowlayout.h"), ("FlowWidget", "flowwidget.h")]
if hasattr(flowpanel, "FlowView"):
    CLASSES.append(("FlowView", "flowview.h"))

# The sip file of each class.
SIP = os.environ.get("FLOW_SIP", os.path.join(os.path.dirname(__file__), "..", "..", "python",
                                              "sip", "_flowpanel"))
SIP_FILES = {"FlowLayout": "flowlayout.sip", "FlowWidget": "flowwidget.sip",
             "FlowView": "flowview.sip"}

# Public C++ methods a Python class does not offer, each with its reason. Empty for now: an
# entry here is a decision, not a way to silence the test.
NOT_WRAPPED = {
}


def _strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def _class_body(text, name):
    """The text between the braces of `class ... name ... {`."""
    match = re.search(r"\bclass\s+(?:\w+\s+)*" + name + r"\b[^;{]*\{", text)
    assert match, f"no class {name} in the header"
    depth, start = 1, match.end()
    for i in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        if depth == 0:
            return text[start:i]
    raise AssertionError(f"class {name} is not closed")


def public_methods(header, name):
    """{method name: number of declarations} of the public section(s) of class `name`, signals
    and constructors left out (the meta-object test covers the signals)."""
    body = _class_body(_strip_comments(open(header, encoding="utf-8").read()), name)
    # Nested braces (enum bodies, inline definitions) hold no declarations of the class.
    flat, depth = [], 0
    for ch in body:
        if ch == "{":
            depth += 1
            if depth == 1:
                flat.append(";")
        elif ch == "}":
            depth -= 1
        elif depth == 0:
            flat.append(ch)
    # Qt's macros without a semicolon (Q_OBJECT, Q_PROPERTY(...), Q_DISABLE_COPY(...)) end a
    # statement.
    text = re.sub(r"\bQ_(OBJECT|GADGET)\b|\bQ_[A-Z_]+\s*\([^()]*\)", ";", "".join(flat))
    # Access labels, each followed by its declarations.
    parts = re.split(r"\b(public|protected|private|signals|Q_SIGNALS)\s*(?:Q_SLOTS|slots)?\s*:(?!:)",
                     text)
    methods = {}
    for access, section in zip(parts[1::2], parts[2::2]):
        if access != "public":
            continue
        for statement in section.split(";"):
            statement = " ".join(statement.split())
            if re.match(r"(enum|using|friend|typedef)\b", statement):
                continue
            call = re.search(r"(~?\w+)\s*\(", statement)
            if not call or call.group(1).lstrip("~") == name:
                continue
            methods[call.group(1)] = methods.get(call.group(1), 0) + 1
    return methods


def overloads(cls, name):
    """How many signatures the Python method has (SIP's docstring has a line for each)."""
    doc = getattr(cls, name).__doc__ or ""
    return sum(1 for line in doc.splitlines() if line.startswith(name + "("))


def own_members(cls):
    meta = cls.staticMetaObject
    for i in range(meta.methodOffset(), meta.methodCount()):
        yield meta.method(i)


def setter(name):
    return "set" + name[0].upper() + name[1:]


@pytest.mark.parametrize("name, header", CLASSES, ids=[c[0] for c in CLASSES])
def test_the_meta_object_is_wrapped(qapp, name, header):
    cls = getattr(flowpanel, name)
    obj = cls()
    meta = obj.metaObject()
    assert meta.className() == "flow::" + name  # the C++ meta-object, not a Python one
    missing = []
    for i in range(meta.propertyOffset(), meta.propertyCount()):
        prop = meta.property(i)
        if prop.name() not in vars(cls):
            missing.append(f"property getter {prop.name()}()")
        if prop.isWritable() and setter(prop.name()) not in vars(cls):
            missing.append(f"property setter {setter(prop.name())}()")
    for method in own_members(cls):
        signature = bytes(method.methodSignature()).decode()
        member = bytes(method.name()).decode()
        if method.access() != QMetaMethod.Access.Public:
            continue
        if method.methodType() == QMetaMethod.MethodType.Signal:
            # An unwrapped signal is still reachable through the meta-object; only a wrapped
            # one is in the class.
            if member not in vars(cls):
                missing.append(f"signal {signature}")
            elif getattr(obj, member).signal[1:] != signature:
                missing.append(f"signal {signature} (Python: {getattr(obj, member).signal[1:]})")
        elif member not in vars(cls):
            missing.append(f"invokable {signature}")
    for i in range(meta.enumeratorOffset(), meta.enumeratorCount()):
        enum = meta.enumerator(i)
        keys = {enum.key(k): enum.value(k) for k in range(enum.keyCount())}
        py_enum = vars(cls).get(enum.name())
        if py_enum is None:
            missing.append(f"enum {enum.name()}")
            continue
        wrapped = {k: m.value for k, m in py_enum.__members__.items()}
        for key in sorted(set(keys) ^ set(wrapped)):
            missing.append(f"enum value {enum.name()}.{key}")
        for key in sorted(k for k in set(keys) & set(wrapped) if keys[k] != wrapped[k]):
            missing.append(f"enum value {enum.name()}.{key} = {keys[key]} (Python: "
                           f"{wrapped[key]})")
    assert not missing, f"{name} lacks in Python: " + ", ".join(missing)


@pytest.mark.parametrize("name, header", CLASSES, ids=[c[0] for c in CLASSES])
def test_the_public_methods_are_wrapped(name, header):
    cls = getattr(flowpanel, name)
    declared = public_methods(os.path.join(HEADERS, header), name)
    assert "setGeometry" in declared or "flowLayout" in declared or "setModel" in declared
    skipped = NOT_WRAPPED.get(name, {})
    missing = []
    for method, count in sorted(declared.items()):
        if method in skipped:
            continue
        if method not in vars(cls):
            missing.append(f"{method}()")
        elif overloads(cls, method) < count:
            missing.append(f"{method}() ({count} overloads in C++, "
                           f"{overloads(cls, method)} in Python)")
    assert not missing, f"{name} lacks in Python: " + ", ".join(missing)
    stale = sorted(set(skipped) - set(declared))
    assert not stale, f"NOT_WRAPPED names what {name} no longer declares: {stale}"


def python_enums():
    for name, _ in CLASSES:
        cls = getattr(flowpanel, name)
        for member in vars(cls).values():
            if isinstance(member, type) and hasattr(member, "__members__"):
                yield member
    if hasattr(flowpanel, "FlowItemRole"):
        yield flowpanel.FlowItemRole


@pytest.mark.parametrize("enum", list(python_enums()), ids=lambda e: e.__qualname__)
def test_enums_are_closed(enum):
    values = [m.value for m in enum]
    for value in (max(values) + 1, min(values) - 1, 99):
        with pytest.raises(ValueError, match=f"{value} is not a valid .*{enum.__name__}"):
            enum(value)
    assert enum(values[-1]) is list(enum)[-1]


def settings_lists():
    """The holder's lists of settings: {list name: [property names]}."""
    text = _strip_comments(open(os.path.join(HEADERS, "flow_settings_qt.h"), encoding="utf-8").read())
    lists = {}
    for name, body in re.findall(r"\b(k\w+Settings)\[\]\s*=\s*\{([^}]*)\}", text):
        lists[name] = re.findall(r'"(\w+)"', body)
    assert set(lists) == {"kFlowSettings", "kLayoutSettings"}, lists
    return lists


def test_every_class_has_every_setting_of_the_one_list(qapp):
    # FlowLayout, FlowWidget and FlowView each have every shared setting, FlowLayout and
    # FlowWidget the layout's own too: as a C++ property, and its getter and setter in the
    # class's sip file and in Python.
    lists = settings_lists()
    assert "minPerRow" in lists["kFlowSettings"] and "maxRows" in lists["kLayoutSettings"]
    missing = []
    for name, _ in CLASSES:
        cls = getattr(flowpanel, name)
        meta = cls.staticMetaObject
        sip = open(os.path.join(SIP, SIP_FILES[name]), encoding="utf-8").read()
        settings = lists["kFlowSettings"] + (lists["kLayoutSettings"] if name != "FlowView" else [])
        for setting in settings:
            prop = meta.indexOfProperty(setting)
            if prop < 0:
                missing.append(f"{name}: no C++ property {setting}")
            elif not meta.property(prop).isWritable():
                missing.append(f"{name}: the C++ property {setting} is read-only")
            for method in (setting, setter(setting)):
                if not re.search(r"\b" + method + r"\s*\(", sip):
                    missing.append(f"{SIP_FILES[name]}: no {method}()")
                if method not in vars(cls):
                    missing.append(f"{name} in Python: no {method}()")
    assert not missing, "settings missing: " + ", ".join(missing)
