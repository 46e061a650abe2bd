"""The burstlex IR decoder library from Python, through ctypes (no compiler needed).

    >>> import burstlex
    >>> code = burstlex.render("NEC1", D=4, F=8)
    >>> [d.protocol for d in burstlex.decode(code.once + code.repeat, code.frequency)]
    ['NEC1']

The library is found where BURSTLEX_LIBRARY points, beside this module, in the install prefix
(lib/ beside the prefix's Python packages), or by the system's library search.
"""

import ctypes
import ctypes.util
import os
import sys

__all__ = ["Decode", "Rendered", "BurstlexError", "decode", "decode_hex", "render", "version",
           "forget_shapes"]

TEXT_BYTES = 128  # each text buffer of the entry point
MOST_DECODES = 20  # decodes read of one code, as the tool reads them
PAIRS_BELOW_SPAN = 5  # context[1]: (pairs spanned - 5) in its upper 16 bits
LONGEST_DURATION_US = 0xFFFFFF
CLOSING_SPACE_US = 100000  # the space after a capture that ends in a mark
RENDER_ROOM = 4096
CARRIER_UNIT_US = 0.241246  # one unit of the hex form's carrier word, in µs


class BurstlexError(ValueError):
    """Input the library cannot take: a duration that is no number, 0 or too long, a hex form
    that does not add up, a protocol or fields that render nothing."""


class Decode:
    """One decode: the protocol, its device, subdevice and obc (None where it has none), misc
    (further fields or a generic reading's IRP text), notes (the repairs the decode needed),
    hex (the values behind the function's encoded numbering) and span (first pair, pairs)."""

    __slots__ = ("protocol", "device", "subdevice", "obc", "misc", "notes", "hex", "span")

    def __init__(self, protocol, device, subdevice, obc, misc, notes, hex, span):
        self.protocol, self.device, self.subdevice, self.obc = protocol, device, subdevice, obc
        self.misc, self.notes, self.hex, self.span = misc, notes, hex, span

    def __repr__(self):
        return "Decode(%r, device=%r, subdevice=%r, obc=%r, misc=%r, notes=%r, span=%r)" % (
            self.protocol, self.device, self.subdevice, self.obc, self.misc, self.notes,
            self.span)


class Rendered:
    """A rendered code: frequency in Hz, once and repeat parts in µs (mark first), and the
    hex form."""

    __slots__ = ("frequency", "once", "repeat", "hex")

    def __init__(self, frequency, once, repeat, hex):
        self.frequency, self.once, self.repeat, self.hex = frequency, once, repeat, hex

    def __repr__(self):
        return "Rendered(frequency=%r, once=%r, repeat=%r)" % (self.frequency, self.once,
                                                                self.repeat)


def _library_names():
    if sys.platform == "win32":
        return ["Burstlex.dll"]
    if sys.platform == "darwin":
        return ["libburstlex.dylib"]
    return ["libburstlex.so"]


def _candidates():
    given = os.environ.get("BURSTLEX_LIBRARY")
    if given:
        return [given]
    here = os.path.dirname(os.path.abspath(__file__))
    places = [here]
    # Installed as PREFIX/lib/pythonX.Y/site-packages/burstlex: the library is in PREFIX/lib.
    places += [os.path.join(sys.prefix, "lib"), os.path.normpath(os.path.join(here, "..", "..",
                                                                                 ".."))]
    found = [os.path.join(place, name) for place in places for name in _library_names()]
    system = ctypes.util.find_library("burstlex")
    return [path for path in found if os.path.exists(path)] + ([system] if system else [])


_lib = None


def _library():
    global _lib
    if _lib is not None:
        return _lib
    tried = _candidates()
    for path in tried:
        try:
            lib = ctypes.CDLL(path)
            break
        except OSError:
            continue
    else:
        raise OSError("burstlex: the decoder library was not found (set BURSTLEX_LIBRARY); tried: "
                      + ", ".join(tried or ["none"]))
    i32, p32, text = ctypes.c_int32, ctypes.POINTER(ctypes.c_int32), ctypes.c_char_p
    lib.Burstlex.restype = ctypes.c_int
    lib.Burstlex.argtypes = [p32, p32, i32, i32, i32, ctypes.c_char_p, p32, p32, p32, p32,
                             ctypes.c_char_p, ctypes.c_char_p]
    lib.BurstlexRender.restype = ctypes.c_int
    lib.BurstlexRender.argtypes = [text, p32, p32, p32, i32, p32, p32]
    lib.BurstlexVersion.restype = ctypes.c_char_p
    lib.BurstlexVersion.argtypes = []
    lib.BurstlexForgetShapes.restype = None
    lib.BurstlexForgetShapes.argtypes = []
    _lib = lib
    return lib


def version():
    """The library's version, "MAJOR.MINOR.PATCH"."""
    return _library().BurstlexVersion().decode()


def forget_shapes():
    """Forgets the generic reading shapes of the decodes so far.

    A generic reading (a protocol beginning with "?") is written in the shape of an earlier one
    where its durations fit it, so that the buttons of one remote read alike. Call this before
    the codes of another remote, or before each code for readings of that code alone.
    """
    _library().BurstlexForgetShapes()


def _durations(values, what):
    out = []
    for i, value in enumerate(values):
        if isinstance(value, bool) or not isinstance(value, int):
            try:
                number = int(value, 10) if isinstance(value, str) else None
            except ValueError:
                number = None
            if number is None:
                raise BurstlexError("%s %d is %r, no number of µs" % (what, i, value))
            value = number
        value = abs(value)  # a sign marks a space, as some tools write them
        if value == 0 or value > LONGEST_DURATION_US:
            raise BurstlexError("%s %d is %d µs: a duration is 1 to %d µs" % (
                what, i, value, LONGEST_DURATION_US))
        out.append(value)
    return out


def _decode(durations, frequency_hz, once, repeat):
    lib = _library()
    array = (ctypes.c_int32 * max(1, len(durations)))(*durations)
    context = (ctypes.c_int32 * 2)(0, 0)
    decodes = []
    while len(decodes) < MOST_DECODES:
        device, subdevice, obc = ctypes.c_int32(-1), ctypes.c_int32(-1), ctypes.c_int32(-1)
        hexes = (ctypes.c_int32 * 4)(-1, -1, -1, -1)
        protocol = ctypes.create_string_buffer(TEXT_BYTES)
        misc = ctypes.create_string_buffer(TEXT_BYTES)
        error = ctypes.create_string_buffer(TEXT_BYTES)
        lib.Burstlex(context, array, frequency_hz, once, repeat, protocol, ctypes.byref(device),
                     ctypes.byref(subdevice), ctypes.byref(obc), hexes, misc, error)
        if not protocol.value:
            break
        number = lambda v: v.value if v.value >= 0 else None
        values = []
        for value in hexes:
            if value < 0:
                break
            values.append(value)
        span = (context[0], ((context[1] & 0xFFFFFFFF) >> 16) + PAIRS_BELOW_SPAN)
        decodes.append(Decode(protocol.value.decode("latin-1"), number(device), number(subdevice),
                              number(obc), misc.value.decode("latin-1"),
                              error.value.decode("latin-1"), values, span))
    return decodes


def decode(durations_us, carrier_hz=38000, repeat_us=()):
    """The decodes of a capture: durations in µs, mark first (an int or a decimal text each;
    a sign is allowed), the carrier in Hz (0 for none). A capture that ends in a mark is closed
    by a long space. `repeat_us`: the part sent while the button is held, when it is known
    apart. Raises BurstlexError for a duration that is no number, 0 or over 0xFFFFFF µs."""
    once = _durations(durations_us, "duration")
    repeat = _durations(repeat_us, "repeat duration")
    if isinstance(carrier_hz, bool) or not isinstance(carrier_hz, int) or carrier_hz < 0:
        raise BurstlexError("the carrier is %r, not a frequency in Hz" % (carrier_hz,))
    if len(once) % 2 == 1:
        once.append(CLOSING_SPACE_US)
    if len(repeat) % 2 == 1:
        repeat.append(CLOSING_SPACE_US)
    if len(once) + len(repeat) < 8:
        return []  # fewer than four pairs hold no code
    return _decode(once + repeat, carrier_hz, len(once) // 2, len(repeat) // 2)


def _period_us(carrier_word):
    return carrier_word * CARRIER_UNIT_US


def decode_hex(text):
    """The decodes of one code in the hex form ("0000 006D 0022 0002 ..."), timed as remtab
    times a learned code of its configuration file."""
    words = text.split()
    for word in words:
        if len(word) != 4 or any(c not in "0123456789abcdefABCDEF" for c in word):
            raise BurstlexError("%r is no word of the hex form" % (word,))
    values = [int(word, 16) for word in words]
    if len(values) < 4 or values[0] not in (0, 1):
        raise BurstlexError("the hex form begins with type 0000 or 0001, a carrier word and "
                            "two counts")
    kind, carrier, once, repeat = values[:4]
    if len(values) != 4 + 2 * (once + repeat):
        raise BurstlexError("the hex form's counts ask for %d words, it holds %d" % (
            4 + 2 * (once + repeat), len(values)))
    if carrier == 0 or once + repeat < 4:
        return []
    period = _period_us(carrier)
    frequency = 0 if kind == 1 else int(1000.0 / period * 1000.0)
    durations = [int(word * period) for word in values[4:]]
    return _decode(durations, frequency, once, repeat)


def _hex_form(frequency, durations, repeat_pairs):
    carrier = min(0xFFFF, max(1, round(1e6 / (frequency or 38000) / CARRIER_UNIT_US)))
    period = _period_us(carrier)
    pairs = len(durations) // 2
    words = [0 if frequency else 1, carrier, pairs - repeat_pairs, repeat_pairs]
    words += [min(0xFFFF, max(1, round(us / period))) for us in durations]
    return " ".join("%04X" % word for word in words)


def render(protocol, carrier_hz=0, **fields):
    """The code of `protocol` with the given fields (D=device, S=subdevice, F=function, T, ...,
    each a letter), at its own carrier or `carrier_hz`. Raises BurstlexError when the protocol
    is unknown or cannot send these fields."""
    values = (ctypes.c_int32 * 26)(*([-1] * 26))
    for name, value in fields.items():
        if len(name) != 1 or not "A" <= name <= "Z":
            raise BurstlexError("%r is no field: fields are the letters A to Z" % (name,))
        if isinstance(value, bool) or not isinstance(value, int) or not 0 <= value <= 0x7FFFFFFF:
            raise BurstlexError("field %s is %r, not a number from 0" % (name, value))
        values[ord(name) - ord("A")] = value
    durations = (ctypes.c_int32 * RENDER_ROOM)()
    frequency = ctypes.c_int32(carrier_hz)
    once, repeat = ctypes.c_int32(0), ctypes.c_int32(0)
    if _library().BurstlexRender(protocol.encode(), values, ctypes.byref(frequency), durations,
                                 RENDER_ROOM, ctypes.byref(once), ctypes.byref(repeat)) != 1:
        raise BurstlexError("no code of %s with %s: an unknown protocol, a field it does not "
                            "send, or a value it cannot carry" % (protocol, fields))
    all_us = list(durations[:2 * (once.value + repeat.value)])
    return Rendered(frequency.value, all_us[:2 * once.value], all_us[2 * once.value:],
                    _hex_form(frequency.value, all_us, repeat.value))
