#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into fuzz/corpus/<target>/: small hand-made
files of each format, and the demo game's own data where it has been built (the data folder
given as the argument, build/data by default) and its sources (assets/). Only files up to
MAX_BYTES are taken, to keep the corpus small."""
import os
import struct
import zlib
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
MAX_BYTES = 40 * 1024
DATA_FOLDER = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "data")
DATA_FOLDERS = [DATA_FOLDER] + [os.path.join(ROOT, "assets", sub) for sub in ("", "maps", "portraits", "scripts", "lang")]
# Where the data files of a target come from, by extension.
TARGET_EXTENSIONS = {
    "palette": [".pal"], "sprite_bank": [".spr"], "raw_image": [".fce"], "map": [".map"],
    "actor_file": [".dat"], "latin_font": ["english.fnt"], "hangul_font": ["hangul.fnt"],
    "png": [".png"], "tmx": [".tmx"], "tmj": [".tmj"], "gpl": [".gpl"], "tlk_text": [".txt"],
    "key_script": [".keys"], "recording": [".keys"], "tlk_johab": [".tlk"], "check_tlk": [".tlk"],
    "map_export": [".map"], "spr_export": [".spr"], "fce_export": [".fce"], "po": [".po"],
    "po_extract": [".txt"],
    "pcx_image": [".pcx"], "pcx_screen": [".pcx"], "pcx_palette": [".pcx"],
    "game_file": ["game.txt"], "game_text": ["game.txt"],
}


def u16(value):
    return struct.pack("<H", value & 0xFFFF)


def u32(value):
    return struct.pack("<I", value)


def sprite_bank(sizes):
    records = b""
    table = b""
    start = 15 + 4 * len(sizes)
    for width, height in sizes:
        table += u32(start + len(records))
        records += u16(width - 1) + u16(height - 1) + bytes((i * 7) & 0xFF for i in range(width * height))
    return bytes(13) + u16(len(sizes)) + table + records


def raw_image(width, height):
    return u16(width) + u16(height) + bytes((i * 3) & 0xFF for i in range(width * height))


def pcx(width, height, data):
    header = bytearray(128)
    header[0:4] = bytes([10, 5, 1, 8])
    header[8:10] = u16(width - 1)
    header[10:12] = u16(height - 1)
    palette = bytes([12]) + bytes(i % 256 for i in range(768))
    return bytes(header) + data + palette


def map_file(width, height):
    cells = width * height
    return bytes(21) + u16(width) + u16(height) + bytes((i % 5) + 1 for i in range(cells)) + \
        bytes(i % 6 for i in range(cells))


def save_file(scene, actor_count):
    """A save (docs/save-format.md) of the fuzz harness's scene; the harness seals it."""
    actors = b""
    for n in range(200):
        actors += struct.pack("<10h", int(n < actor_count), 8 + 16 * (n % 20), 15 + 16 * (n % 13), 0, n % 4,
                              n % 2, n % 5, 1 if n == 0 else n, n % 2, n % 3)
    body = bytes(8) + u16(len(scene)) + scene + bytes(i % 2 for i in range(500)) + u16(actor_count) + actors + \
        struct.pack("<hhh", 16, 8, 1) + u32(30) + u32(12345)
    head = b"RPGSAVE\x1a" + u16(1) + u32(14 + len(body) + 4)
    return head + body + u32(zlib.crc32(head + body))


def talk(section, text):
    return bytes([section]) + text


JOHAB_NAME = b"\x88\x61\x90\x61"  # the first speaker's name
HAND_MADE = {
    "palette": {"gradient.pal": bytes(i % 256 for i in range(768)), "short.pal": bytes(100),
                "long.pal": bytes(255 for _ in range(800))},
    "sprite_bank": {"three.spr": sprite_bank([(16, 16), (1, 1), (4, 3)]), "empty.spr": bytes(13) + u16(0),
                    "negative.spr": bytes(13) + u16(0xFFFF)},
    "raw_image": {"3x2.fce": raw_image(3, 2), "zero.fce": raw_image(0, 5), "short.fce": raw_image(4, 4)[:10]},
    "pcx_image": {"runs.pcx": pcx(4, 2, bytes([200, 9, 3, 3, 3, 3])),
                  "plain.pcx": pcx(8, 4, bytes(range(32))), "cut.pcx": pcx(16, 16, bytes([255, 7]))[:140]},
    "map": {"small.map": map_file(3, 2), "screen.map": map_file(20, 13), "short.map": map_file(4, 4)[:30]},
    "actor_file": {"two.dat": b"actors\n0 5 5 0 1 0 0\n3 2 4 16 1 1 0\n",
                   "bad.dat": b"x\r\n1 2 3\r\n4 five\r\n", "long_first_line.dat": b"a" * 100 + b" 0 1 1 0 1 0 0\n"},
    "talk": {
        "pages.tlk": talk(0, b"##0\r\none\r\ntwo\r\nthree\r\nfour\r\n##1\r\n"),
        "commands.tlk": talk(1, b"##1\n#set flag(3)\n#if set flag(3)\n[" + JOHAB_NAME + b"] hello\n#endif\n"
                                b"#move 3,4\n#mset 10,20\n#direct 2\n#delay 10\n#str caption\n#run talk(2)\n##2\nx\n"),
        "scene.tlk": talk(0, b"##0\n#if not flag(1)\n#set flag(1)\n#map S\n#endif\n#map NOWHERE\n'comment\n##\n"),
        "skip.tlk": talk(2, b"##2\n#if set flag(9)\n#if not flag(8)\na\n#endif\n##3\nb\n#endif\nc\n"),
        "long_line.tlk": talk(3, b"##3\n" + b"\xb0\x61" * 45 + b"\n" + b"y" * 79 + b"\n"),
    },
    "key_script": {
        "all.txt": b"# every form\nrepeat off\nseed 1234\n@120 press Down\n@120/3 press Space\n@+8 release Down\n"
                   b"@wait press Enter\nrepeat on\n@+1 tap A\n@5 press 0x39\n@6 release 57\n@7 press F12\n",
        "saves.txt": b"loaded menu 52504753415645\n@+10 save\n@wait save\n@3/1 save\n",
    },
    "recording": {
        "recorded.txt": b"repeat off\nseed 99\n@0/1 press Enter\n@wait press Space\n@3/0 release Enter\n"
                        b"@wait release Space\n@10/2 press Esc\n",
        "repeats.txt": b"@0 press Right\n@40 release Right\n@+2 tap Up\n@wait press Enter\n",
    },
    "save": {"two.sav": save_file(b"S", 2), "full.sav": save_file(b"S", 200), "lost.sav": save_file(b"NONE", 1)},
    "tmx": {
        "csv.tmx": b'<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="orthogonal" width="3" '
                   b'height="2" tilewidth="16" tileheight="16">\n <tileset firstgid="1" name="tiles"/>\n'
                   b' <tileset firstgid="101" source="attrs.tsx"/>\n <layer id="1" name="ground" width="3" height="2">\n'
                   b'  <data encoding="csv">1,2,3,0,10,100</data>\n </layer>\n <layer id="2" name="attr" width="3" '
                   b'height="2">\n  <data>\n<tile gid="101"/><tile gid="102"/><tile gid="0"/><tile gid="103"/>'
                   b'<tile gid="104"/><tile gid="106"/></data>\n </layer>\n <objectgroup name="actors">\n'
                   b'  <object id="4" name="guard" gid="5" x="16" y="32" width="16" height="24">\n   <properties>\n'
                   b'    <property name="number" type="int" value="1"/>\n    <property name="talk_mode" type="int" '
                   b'value="1"/>\n   </properties>\n  </object>\n </objectgroup>\n</map>\n',
        "base64.tmx": b'<map width="2" height="1" tilewidth="16" tileheight="16"><tileset firstgid="1" name="t"/>'
                      b'<layer name="ground" width="2" height="1"><data encoding="base64">AQAAAAIAAAA=</data></layer>'
                      b'</map>\n',
        "zlib.tmx": b'<map width="2" height="1" tilewidth="16" tileheight="16"><tileset firstgid="1" name="t"/>'
                    b'<layer name="ground" width="2" height="1"><data encoding="base64" compression="zlib">'
                    b'eJxjZGBgYAJiAAAYAAQ=</data></layer></map>\n',
        "deep-groups.tmx": b'<map width="1" height="1" tilewidth="16" tileheight="16">' + b'<group>' * 200
                           + b'</group>' * 200 + b'</map>\n',
    },
    "tmj": {
        "array.tmj": b'{"type":"map","orientation":"orthogonal","infinite":false,"width":3,"height":2,"tilewidth":16,'
                     b'"tileheight":16,"tilesets":[{"firstgid":1,"name":"tiles"},{"firstgid":101,"source":"attrs.tsj"}],'
                     b'"layers":[{"type":"group","name":"all","layers":[{"type":"tilelayer","name":"ground","width":3,'
                     b'"height":2,"data":[1,2,3,0,10,100]},{"type":"tilelayer","name":"attr","width":3,"height":2,'
                     b'"encoding":"base64","data":"ZQAAAGYAAAAAAAAAZwAAAGgAAABqAAAA"}]},{"type":"objectgroup",'
                     b'"name":"actors","objects":[{"id":4,"name":"guard","gid":5,"x":16,"y":32,"width":16,"height":24,'
                     b'"properties":[{"name":"number","type":"int","value":1}]}]}]}\n',
        # Nesting past every limit: group layers, and a property value of arrays in arrays.
        "deep-groups.tmj": b'{"width":1,"height":1,"tilewidth":16,"tileheight":16,"layers":['
                           + b'{"type":"group","layers":[' * 1000 + b']}' * 1000 + b']}\n',
        "deep-property.tmj": b'{"width":1,"height":1,"tilewidth":16,"tileheight":16,"layers":[{"type":"objectgroup",'
                             b'"objects":[{"properties":[{"name":"p","value":' + b'[' * 5000 + b']' * 5000
                             + b'}]}]}]}\n',
    },
    "gpl": {"small.gpl": b"GIMP Palette\nName: test\nColumns: 4\n#\n  0   0   0\tblack\n255 128 7 x\n"},
    "tlk_text": {"script.txt": "##0\n가나 [다라마] hello\r\n#map S\n'주석\n".encode("utf-8"),
                 "bom.txt": b"\xef\xbb\xbf##1\nplain\n"},
}
HAND_MADE["po"] = {"small.po": ('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                              '#, fuzzy\nmsgctxt "FUZZ ##0"\nmsgid "가나"\nmsgstr "a\\"b"\n"c"\n\n'
                              '#~ msgid "old"\nmsgctxt "FUZZ ##0 caption"\nmsgid "x"\nmsgstr ""\n').encode("utf-8")}
HAND_MADE["po_extract"] = HAND_MADE["tlk_text"]
HAND_MADE["latin_font"] = {"short.fnt": bytes(range(256)) * 2}
HAND_MADE["hangul_font"] = {"short.fnt": bytes(range(256)) * 20}
HAND_MADE["key_script"].update(HAND_MADE["recording"])
for shared in ("pcx_screen", "pcx_palette"):
    HAND_MADE[shared] = HAND_MADE["pcx_image"]
HAND_MADE["png"] = {}
HAND_MADE["game_file"] = {
    "every_key.txt": "\ufeff# a game\r\nname = The Lantern Path\nscript = extended\n"
                     "title picture = TITLE.PCX\nspeaker = \ubbf8\ub098, MINA.FCE, 5, 53\n"
                     "speaker = Tom, Jr., TOM.FCE, 260, 0\nspeaker = Narrator\n".encode(),
    "bad_key.txt": b"name = x\nnmae = y\n",
}
HAND_MADE["game_text"] = HAND_MADE["game_file"]
# The tool's readers of the game's own files start from the engine's seeds of the same format.
HAND_MADE["map_export"] = HAND_MADE["map"]
HAND_MADE["spr_export"] = HAND_MADE["sprite_bank"]
HAND_MADE["fce_export"] = HAND_MADE["raw_image"]
HAND_MADE["tlk_johab"] = {name: data[1:] for name, data in HAND_MADE["talk"].items()}
HAND_MADE["check_tlk"] = HAND_MADE["tlk_johab"]


def data_files(extensions):
    for folder in DATA_FOLDERS:
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            lower = name.lower()
            if os.path.isfile(path) and os.path.getsize(path) <= MAX_BYTES and \
                    any(lower.endswith(e) for e in extensions):
                yield name, open(path, "rb").read()


def main():
    for target, seeds in HAND_MADE.items():
        folder = os.path.join(CORPUS, target)
        os.makedirs(folder, exist_ok=True)
        found = dict(seeds)
        for name, data in data_files(TARGET_EXTENSIONS.get(target, [])):
            found["data-" + name] = data
        if target == "talk":  # a scene's script, run from each of the sections the target picks
            for name, data in data_files([".tlk"]):
                for section in range(4):
                    found["data-%d-%s" % (section, name)] = bytes([section]) + data
        for name, data in found.items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
