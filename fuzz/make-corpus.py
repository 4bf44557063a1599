#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/ from the content server's sample content and a few hand-made
cases. Run from anywhere; it replaces only the files it writes (reproducers of fixed findings stay)."""
import json
import os
import re
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "server", "content")
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def fill(text):
    """The server's {{...}} placeholders as plain values."""
    text = re.sub(r"\{\{base:[a-z_]+\}\}", "http://127.0.0.1:8080", text)
    return re.sub(r"\{\{[^}]*\}\}", "1", text)


def load(*path):
    with open(os.path.join(CONTENT, *path), encoding="utf-8") as f:
        return json.loads(fill(f.read()))


def dump(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode()


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def raw(*path):
    with open(os.path.join(CONTENT, *path), "rb") as f:
        return f.read()


gamedata = load("hub", "data", "gamedata.json")
small = dict(gamedata, animations=gamedata["animations"][:3], categories=gamedata["categories"][:2])
write("GameData", "small.json", dump(small))
write("GameData", "selected.json", dump(dict(small, selected_category=10)))
write("GameData", "escaped.json", json.dumps(small, ensure_ascii=True, separators=(",", ":")))
write("GameData", "empty-lists.json", '{"campain":"c","selected_category":0,"animations":[],"categories":[]}')

categories = load("hub", "data", "categories.json")
write("CategoryPage", "categories.json", dump(dict(categories, categories=categories["categories"][:3])))
write("CategoryPage", "selected.json", '{"campain":"x","selected_category":3}')
page = load("hub", "data", "category", "1.json")
write("CategoryPage", "category-1.json", dump(page))

for i, route in enumerate(load("legacy", "routes.json")["routes"][:6] + load("backend", "routes.json")["routes"][:6]):
    if "body" in route:
        write("Records", "route-%02d.json" % i, dump(route["body"]))

write("MessageList", "messages.json", dump(load("messages", "lists", "messages.json")[:3]))
write("MessageList", "one.json", '[{"id":1,"is_repeat":false,"version_show_type":0,"version":0,"is_force":false,'
      '"is_update":false,"msg_body_type":2,"title":"t","msg_txt":"a\\\\nb","msg_voice":"v.mp3"}]')

write("CartoonLists", "minitoons.json", dump(load("toons", "lists", "minitoons.json")))
write("CartoonLists", "tvtoons.json", dump(load("toons", "lists", "tvtoons.json")))

write("CrossPromotion", "cross_ads.json", dump(load("cross_promotion", "lists", "cross_ads.json")))
write("CrossPromotion", "cross_ads_old.json", dump(load("cross_promotion", "lists", "cross_ads_old.json")))
write("MenuAds", "menu_ads.json", dump(load("ads", "lists", "menu_ads.json")))

for name in ("ads/ads.json", "fullscreenads/fullscreenads.json", "icon/icon.json"):
    write("OwnAds", os.path.basename(name), dump(load("own_ads", *name.split("/"))))
write("OwnAds", "numbers.json", '[{"url":123,"icon":true},{"url":"com.example.app","icon":"../x.png"}]')

for i, text in enumerate(["111", "523", "009 ", "1234", "abc", "-12", "99999999999"]):
    write("AdsWeight", "w%d" % i, text)

write("HostLink", "velmoralink.txt", fill(raw("messages", "velmoralink.txt").decode()))
write("HostLink", "percent.txt", "http://a.test#http://b.test#30")
write("HostLink", "extra.txt", "http://a.test#http://b.test#100#more")

write("Unescape", "persian.txt", '{"t":"\\u0634\\u0646\\u0644"}')
write("Unescape", "pair.txt", '"\\ud83d\\ude00 \\ud83d"')
write("Unescape", "quotes.txt", '{"a":"\\u0022\\u005c\\u0001\\\\u0041"}')

write("Utf16Cache", "doc.bin", '{"campain":"سلام"}'.encode("utf-16-le"))
write("Utf16Cache", "bom.bin", b"\xff\xfe" + "a😀".encode("utf-16-le"))
write("Utf16Cache", "lone.bin", b"\x00\xd8a\x00")
write("Utf16Cache", "odd.bin", b"a\x00b")

write("PrefsFile", "prefs.json", '{"a":{"type":"int","value":3},"b":{"type":"float","value":1.5},'
      '"c":{"type":"string","value":"x"}}')
write("PrefsFile", "damaged.json", '{"a":')
write("PrefsFile", "array.json", "[1,2]")

scenes = os.path.join(ROOT, "assets", "scenes")
candidates = [n for n in os.listdir(scenes) if n.endswith(".json") and n != "index.json"]
for name in sorted(candidates, key=lambda n: os.path.getsize(os.path.join(scenes, n)))[:4]:
    with open(os.path.join(scenes, name), "rb") as f:
        write("SceneFile", name, f.read())
write("SceneFile", "unknown.json", '{"objects":[{"name":"A","components":[{"type":"NoSuchThing"}]}]}')
write("SceneFile", "prefab.json", '{"objects":[{"prefab":"NoSuchPrefab"},{"include":"../index"}]}')

scripts = os.path.join(ROOT, "assets", "scripts")
for name in sorted(os.listdir(scripts)):
    with open(os.path.join(scripts, name), "rb") as f:
        write("PlayerScript", name, f.read())
write("PlayerScript", "steps.json", '[{"at":1,"tap":"A/B"},{"after":0.5,"if":{"scene":"Menu"},"wait-scene":3},'
      '{"set-pref":"k","value":1.5},{"drag":"X","by":[10,-4],"frames":3},{"quit":true}]')

write("SettingsFile", "hosts.json", '{"toons":"http://127.0.0.1:1","hub_a":"https://127.0.0.1:2","nope":"x"}')
write("SettingsFile", "override.json", '{"ServerConnectionController.legacyHost":"http://${hosts.toons}/x"}')
write("SettingsFile", "loop.json", '{"hosts.toons":"${hosts.toons}"}')

def smallest(folder, ext, count):
    found = []
    for base, _, files in os.walk(folder):
        found += [os.path.join(base, f) for f in files if f.endswith(ext)]
    return sorted(found, key=os.path.getsize)[:count]

for path in smallest(os.path.join(ROOT, "assets"), ".png", 2) + smallest(CONTENT, ".png", 2):
    with open(path, "rb") as f:
        write("Picture", os.path.basename(path), f.read())
for path in smallest(os.path.join(ROOT, "assets"), ".jpg", 2):
    with open(path, "rb") as f:
        write("Picture", os.path.basename(path), f.read())
for path in smallest(os.path.join(ROOT, "assets"), ".mp3", 3):
    with open(path, "rb") as f:
        write("MpegAudio", os.path.basename(path), f.read())

# Envelope: outcome byte, operation byte, body.
bodies = [b'{"status":"success","data":{"user_id":"u1"}}', b'{"message":"no","data":[1]}', b'{"status":true}',
          b"plain text", b"", b'{"data":{"\\u0634":"\\u0022"}}']
for op in range(9):
    outcome = (0, 7, 10)[op % 3]
    write("Envelope", "o%d-op%d" % (outcome, op), bytes([outcome, op]) + bodies[op % len(bodies)])

# Dictionaries for the JSON readers: the keys their seeds use, quoted, and JSON's own tokens.
JSON_TOKENS = ['"{"', '"}"', '"["', '"]"', '","', '":"', '"\\""', '"true"', '"false"', '"null"', '"-1"', '"0.5"',
               '"1e9"', '"2147483648"', '"\\\\u0000"', '"\\\\ud83d"']


def keys_of(value, found):
    if isinstance(value, dict):
        for k, v in value.items():
            found.add(k)
            keys_of(v, found)
    elif isinstance(value, list):
        for v in value:
            keys_of(v, found)


for target in ("GameData", "CategoryPage", "Records", "MessageList", "CartoonLists", "CrossPromotion", "MenuAds",
               "OwnAds", "PrefsFile", "SceneFile", "PlayerScript", "SettingsFile"):
    found = set()
    folder = os.path.join(CORPUS, target)
    for name in os.listdir(folder):
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                keys_of(json.load(f), found)
        except (ValueError, UnicodeDecodeError):
            pass
    entries = JSON_TOKENS + [json.dumps(json.dumps(k)) for k in sorted(found) if k.isascii() and len(k) < 40]
    with open(os.path.join(CORPUS, target + ".dict"), "w", encoding="utf-8") as f:
        f.write("\n".join(entries) + "\n")
