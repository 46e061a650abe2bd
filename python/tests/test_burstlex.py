"""The Python module over the built library: the demo's learned codes read as remtab reads
them, every protocol of the demo rendered and decoded back, bad input refused clearly."""

import json
import os
import subprocess

import pytest

import burstlex


@pytest.fixture(scope="module")
def demo_rows():
    """remtab's JSON rows of the demo's learned codes that it decodes."""
    out = subprocess.run([os.environ["REMTAB_BINARY"], "--format=json", "-o", "-",
                          os.environ["REMTAB_DEMO"]], check=True, capture_output=True,
                         text=True).stdout
    # Every row holds every key, null where the report's column is empty: keep those with a value.
    rows = [{key: value for key, value in json.loads(line).items() if value is not None}
            for line in out.splitlines()]
    learned = [row for row in rows if "once" in row and row["code"][:4] in ("0000", "0001")]
    return [row for row in learned if not row["Protocol"].startswith(row["code"][:9])]


def codes_of(rows):
    """The rows grouped by code: (first row, its rows), in order."""
    codes = []
    for row in rows:
        place = [row.get(key) for key in ("Top", "DevName", "Panel", "Key", "Function",
                                           "Sequence", "code")]
        if codes and codes[-1][0] == place and not row.get("Decode", "0_").startswith("0_"):
            codes[-1][1].append(row)
        else:
            codes.append((place, [row]))
    return [(rows[0], rows) for _, rows in codes]


def as_row(decode):
    """A decode in remtab's columns, as its JSON keeps them."""
    row = {"Protocol": decode.protocol, "Device": decode.device, "SubDev": decode.subdevice,
           "OBC": decode.obc}
    misc = decode.misc + (" {%s}" % decode.notes if decode.notes else "")
    row["Misc"] = misc or None
    return {key: value for key, value in row.items() if value is not None}


def remtab_columns(row):
    return {key: row[key] for key in ("Protocol", "Device", "SubDev", "OBC", "Misc") if key in row}


def test_demo_learned_codes_read_as_remtab_reads_them(demo_rows):
    codes = codes_of(demo_rows)
    assert len(codes) > 40
    burstlex.forget_shapes()  # remtab starts its run with none, and reads the codes in this order
    for first, rows in codes:
        expected = [remtab_columns(row) for row in rows]
        assert [as_row(d) for d in burstlex.decode_hex(first["code"])] == expected, first["Key"]
        timed = burstlex.decode(first["once"], first["frequency"], repeat_us=first["repeat"])
        assert [as_row(d) for d in timed] == expected, first["Key"]


def test_every_protocol_of_the_demo_rendered_and_decoded_back(demo_rows):
    rendered = set()
    for row in demo_rows:
        if row["Protocol"].startswith("?") or row["Protocol"] in rendered:
            continue
        fields = {letter: row[key] for letter, key in (("D", "Device"), ("S", "SubDev"),
                                                        ("F", "OBC")) if key in row}
        for word in row.get("Misc", "").split():
            name, _, value = word.partition("=")
            if len(name) == 1 and value.isdigit():
                fields[name] = int(value)
        code = burstlex.render(row["Protocol"], **fields)
        assert code.hex.startswith("0000 ")
        decodes = burstlex.decode(code.once, code.frequency, repeat_us=code.repeat)
        assert decodes, row["Protocol"]
        first = decodes[0]
        assert (first.protocol, first.device, first.obc) == (
            row["Protocol"], row.get("Device"), row.get("OBC")), row["Protocol"]
        assert first.span[0] == 0
        assert [as_row(d) for d in burstlex.decode_hex(code.hex)][0]["Protocol"] == row["Protocol"]
        rendered.add(row["Protocol"])
    assert len(rendered) > 25


def test_bad_input_raises_a_clear_error():
    cases = [
        (lambda: burstlex.decode([9000, "45x0", 560]), "duration 1 is '45x0'"),
        (lambda: burstlex.decode([9000, 0, 560]), "duration 1 is 0 µs"),
        (lambda: burstlex.decode([9000, 0x1000000]), "duration 1 is 16777216 µs"),
        (lambda: burstlex.decode([9000, 4500], carrier_hz=-1), "not a frequency"),
        (lambda: burstlex.decode_hex("0000 006D 0001 0000 0010"), "ask for 6 words"),
        (lambda: burstlex.decode_hex("0000 006D 0001 0000 0010 00G0"), "'00G0' is no word"),
        (lambda: burstlex.render("NEC1", D=300), "no code of NEC1"),
        (lambda: burstlex.render("NoSuchProtocol", D=1), "no code of NoSuchProtocol"),
        (lambda: burstlex.render("NEC1", DD=1), "'DD' is no field"),
    ]
    for call, message in cases:
        with pytest.raises(burstlex.BurstlexError, match=message):
            call()


def test_signs_closing_space_and_the_version():
    code = burstlex.render("NEC1", D=4, F=8)
    signed = [("+%d" if i % 2 == 0 else "-%d") % us for i, us in enumerate(code.once[:-1])]
    (decode,) = burstlex.decode(signed, code.frequency)
    assert (decode.protocol, decode.device, decode.obc) == ("NEC", 4, 8)
    assert burstlex.decode([100, 100]) == []
    assert burstlex.version().count(".") == 2
