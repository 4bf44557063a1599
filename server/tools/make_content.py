#!/usr/bin/env python3
"""Writes the content server's sample content (pictures, lists, game data, pages) under server/content.

Standard library only. Sounds and clips come from make_media.sh. The results are committed, so building
and running never needs this script; run it again after changing it:  python3 server/tools/make_content.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def path(*parts):
    p = os.path.join(ROOT, *parts)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def write_text(rel, text):
    with open(path(*rel.split("/")), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_json(rel, value, ascii_escapes=False):
    # Escaped non-ASCII text is what the app's servers send; the app unescapes it before parsing.
    write_text(rel, json.dumps(value, ensure_ascii=ascii_escapes, indent=1) + "\n")


# ---------------------------------------------------------------- pictures

def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return int(r * 255), int(g * 255), int(b * 255)


def star_inside(x, y, cx, cy, r_out, r_in, points=5):
    dx, dy = x - cx, y - cy
    d = math.hypot(dx, dy)
    if d > r_out:
        return False
    a = (math.atan2(dy, dx) + math.pi / 2) % (2 * math.pi / points)
    half = math.pi / points
    t = abs(a - half) / half  # 1 at a tip, 0 between tips
    return d <= r_in + (r_out - r_in) * t


def shape_inside(kind, x, y, w, h):
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.34
    if kind == 0:
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == 1:
        return star_inside(x, y, cx, cy, r * 1.15, r * 0.5)
    if kind == 2:
        return abs(x - cx) <= r and abs(y - cy) <= r * 0.8
    if kind == 3:  # triangle, a roof
        return y >= cy - r and y <= cy + r * 0.8 and abs(x - cx) <= (y - (cy - r)) * 0.75
    if kind == 4:  # heart
        nx, ny = (x - cx) / r, -(y - cy) / r
        return (nx * nx + ny * ny - 1) ** 3 - nx * nx * ny ** 3 <= 0
    return abs(x - cx) + abs(y - cy) <= r * 1.2  # diamond


def png(rel, w, h, seed, kind=None):
    bg = hsv((seed * 0.137) % 1.0, 0.35, 0.98)
    fg = hsv((seed * 0.137 + 0.5) % 1.0, 0.85, 0.9)
    dot = hsv((seed * 0.291) % 1.0, 0.7, 0.75)
    kind = seed % 6 if kind is None else kind
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
                c = fg
            elif shape_inside(kind, x + 0.5, y + 0.5, w, h):
                c = fg
            elif ((x // 12) + (y // 12)) % 7 == seed % 7 and (x % 12) < 4 and (y % 12) < 4:
                c = dot
            else:
                c = bg
            row += bytes(c)
        rows.append(bytes(row))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(path(*rel.split("/")), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- catalogue

CATEGORIES = [
    (1, "Art", "cat_01_art.png"), (2, "Music", "cat_02_music.png"), (3, "Math", "cat_03_math.png"),
    (4, "Language Art", "cat_04_language.png"), (5, "Science", "cat_05_science.png"),
    (6, "Social Studies", "cat_06_social.png"), (7, "Geography", "cat_07_geography.png"),
    (8, "Skill Game", "cat_08_skill.png"), (9, "Mind Games", "cat_09_mind.png"),
    (10, "کارتون‌ها", "cat_10_cartoons.png"), (11, "قصه‌های شب", "cat_11_stories.png"),
    (12, "ترانه‌ها", "cat_12_songs.png"),
]

TITLES = [
    "شنل قرمزی و مادربزرگ", "خرگوش کوچولو", "قورباغه‌ی آوازخوان", "پرنده‌ی آبی", "گرگ و هفت بزغاله",
    "جنگل رنگی", "رنگ‌آمیزی گل‌ها", "شمارش ستاره‌ها", "الفبای شاد", "آزمایش آب و رنگ",
    "شهر ما", "سفر به دریا", "جورچین حیوانات", "بازی حافظه", "نقاشی با انگشت",
    "طبل و دایره", "ترانه‌ی باران", "جمع و تفریق با سیب", "قصه‌ی ماه و خورشید", "کوه‌ها و رودها",
    "پیدا کن کجاست", "مسابقه‌ی لاک‌پشت و خرگوش", "خانه‌ی مادربزرگ", "سبد میوه", "قاشق جادویی",
    "درخت مهربان", "ستاره‌ی دنباله‌دار", "ماجراهای موش کوچک", "کلاغ و روباه", "باغ وحش",
    "هفت رنگ رنگین‌کمان", "شکل‌ها و رنگ‌ها", "ساعت چند است", "فصل‌های سال", "حیوانات مزرعه",
    "قطار شادی", "آواز پرندگان", "بازی سایه‌ها", "ماهی قرمز کوچولو", "جشن تولد خرس",
    "پازل نقشه‌ی ایران", "شب یلدا", "قصه‌ی شنل قرمزی", "قصه‌ی خرگوش و قورباغه",
]
# (item id, chapters); ids 163 and 168 are the instant-cartoon episodes of the two user segments.
SERIES = {104: 3, 107: 12, 112: 5, 118: 8, 122: 4, 127: 6, 133: 10, 139: 7}
GAMES = ["colors", "counting", "memory", "puzzle", "drawing", "shapes"]


def toons(rel):
    return "{{base:toons}}" + rel


def catalogue():
    ids = list(range(101, 143)) + [163, 168]
    animations, chapter_docs = [], {}
    chapter_id = 1000
    for n, item_id in enumerate(ids):
        title = TITLES[n]
        img = "anim_%d.png" % item_id
        png("hub/storage/images/" + img, 192, 144, item_id)
        cats = [10 + n % 3, 1 + n % 9]
        if n % 4 == 0:
            cats.append(1 + (n * 5) % 9)
        orders = [(n * 7) % 13 + 1 for _ in cats]
        orders = [o + i for i, o in enumerate(orders)]
        if n == 5:
            cats.append(cats[0])  # the same category twice: the first order counts
            orders.append(99)
        if item_id in SERIES:
            url = ""
        elif n % 5 == 2:
            url = toons("/games/%s.html?campaign=" % GAMES[n % len(GAMES)])
        else:
            url = toons("/cartoon/play.html?id=%d&campaign=" % item_id)
        item = {
            "id": item_id,
            "img": img,
            "url": url,
            "title": title,
            "orders": orders,
            "cats": cats,
            # Category ids come as numbers or as strings of digits.
            "categories": [{"id": str(c) if n % 3 == 0 else c} for c in cats],
            "have_chapter": 1 if item_id in SERIES else 0,
        }
        if item_id in SERIES:
            chapters = []
            for k in range(1, SERIES[item_id] + 1):
                chapter_id += 1
                cimg = "chap_%d.png" % chapter_id
                png("hub/storage/images/" + cimg, 160, 120, chapter_id, kind=k % 6)
                chapters.append({
                    "id": chapter_id,
                    "title": "قسمت",
                    "img": cimg,
                    "url": toons("/cartoon/play.html?id=%d&campaign=" % chapter_id),
                    "number": k,
                })
            item["AnimationChapter"] = chapters
            chapter_docs[item_id] = chapters
        animations.append(item)

    categories = []
    for cid, title, img in CATEGORIES:
        png("hub/storage/images/" + img, 128, 128, cid * 11, kind=cid % 6)
        categories.append({"id": cid, "title": title, "img": img})

    game_data = {"campain": "storybook", "selected_category": 0, "animations": animations, "categories": categories}
    write_json("hub/data/gamedata.json", game_data, ascii_escapes=True)
    write_json("hub/data/version.json", {"version": 7})
    write_json("hub/data/categories.json",
               {"campain": "storybook", "selected_category": 0, "categories": categories}, ascii_escapes=True)
    for cid, _, _ in CATEGORIES:
        members = [a for a in animations if cid in a["cats"]]
        write_json("hub/data/category/%d.json" % cid, {"animations": members}, ascii_escapes=True)
    for item_id, chapters in chapter_docs.items():
        write_json("hub/data/chapter/%d.json" % item_id, {"chapters": chapters}, ascii_escapes=True)
    return animations


# ---------------------------------------------------------------- roles

def ok(extra=None):
    body = {"status": "success"}
    body.update(extra or {})
    return body


def user_doc(user_id, device_id):
    return {
        "user_id": user_id, "device_id": device_id, "google_id": "", "username": "کاربر مهمان",
        "mail": "", "pass": "", "lvl": 2, "totalstar": 14, "isNew": False, "gender": 0,
        "CheatMode": False, "DebugMode": False,
        "activities": [
            {"activity_id": 101, "star": 3, "gained_stars": 2, "LevelId": 1, "Grade": 1, "Category": 3},
            {"activity_id": 105, "star": 3, "gained_stars": 3, "LevelId": 1, "Grade": 1, "Category": 1},
        ],
    }


def hub_routes():
    routes = [
        {"method": "GET", "path": "/storage/json_v2/json_ver/*.txt", "file": "data/version.json"},
        {"method": "GET", "path": "/storage/json_v2/json_data/*.txt", "file": "data/gamedata.json"},
        {"method": "GET", "path": "/app/animation/category/*", "file": "data/categories.json"},
        {"method": "GET", "path": "/app/animation/category/*/*", "file": "data/category/{{segment:5}}.json"},
        {"method": "GET", "path": "/animation/chapter/*", "file": "data/chapter/{{segment:3}}.json"},
        {"method": "GET", "path": "/manage/animation_app/get/*",
         "body": toons("/cartoon/play.html?id={{segment:4}}&campaign=")},
        {"method": "GET", "path": "/manage/animation/get/*",
         "body": toons("/cartoon/play.html?id={{segment:4}}&campaign=")},
        {"method": "GET", "path": "/animationclick/*/*/*", "body": {"status": True}},
        {"method": "POST", "path": "/api/animationview", "body": {"status": True}},
    ]
    write_json("hub/routes.json", {"routes": routes})


def account_routes(first_host):
    """Routes of the fixed backend host (first_host False) or of the legacy host (True)."""
    new_user = {"status": "success", "data": user_doc("u{{seq}}", "{{form:device_id}}") | {
        "username": "{{form:username}}", "google_id": "{{form:google_id}}", "isNew": True, "lvl": 1,
        "totalstar": 0, "activities": []}}
    games = [{"id": 300 + i, "title": TITLES[i], "url": toons("/games/%s.html?campaign=" % g),
              "icon": "anim_%d.png" % (101 + i), "thumbnail": "anim_%d.png" % (101 + i),
              "description": "یک بازی کوچک", "isLandscape": True, "targetstar": 3, "level": 1}
             for i, g in enumerate(GAMES)]
    levels = {"levels": [{"lvl": n, "star": n * 10} for n in range(1, 11)]}
    get_user = {
        "method": "GET", "path": "/app/user/*/*/*",
        "body": user_doc("{{segment:5}}", "{{segment:4}}"),
        "cases": [{"when": {"segment": {"5": ""}},
                   "body": user_doc("u{{seq}}", "{{segment:4}}") | {"isNew": True, "activities": []}}],
    }
    if first_host:
        routes = [
            {"method": "POST", "path": "/api/app/user/create", "body": new_user},
            {"method": "POST", "path": "/api/app/user/setgender", "body": ok({"gender": "{{form:gender_id}}"})},
            get_user | {"path": "/app/user/*/*/*"},
            {"method": "GET", "path": "/app/lvlstars/*", "body": levels},
            {"method": "GET", "path": "/app/games/*/*/*/*", "body": {"games": games}},
        ]
        write_json("legacy/routes.json", {"routes": routes})
        return
    routes = [
        {"method": "POST", "path": "/api/app/user/creater", "body": new_user},
        get_user,
        {"method": "POST", "path": "/api/app/user/getbyemail", "status": 404, "body": {"message": "user_not_found"},
         "cases": [{"when": {"form": {"email": "child@example.com", "pass": "open-sesame"}},
                    "body": user_doc("u2001", "") | {"mail": "child@example.com"}}]},
        {"method": "POST", "path": "/api/app/user/setgender", "body": ok({"gender": "{{form:gender_id}}"})},
        {"method": "POST", "path": "/api/app/user/setusermail", "body": ok({"mail": "{{form:mail}}"})},
        {"method": "POST", "path": "/api/app/user/recover", "body": ok({"user_id": "{{form:Recover_user_id}}"})},
        {"method": "POST", "path": "/api/app/user/updatelvl", "body": ok({"lvl": "{{form:user_lvl}}"})},
        {"method": "POST", "path": "/api/app/user/updatestar", "body": ok({"totalstar": "{{form:total_star}}"})},
        {"method": "POST", "path": "/api/app/activity", "body": ok({"saved": "{{form:results}}"})},
        {"method": "POST", "path": "/api/app/activity/previous", "body": {"status": True}},
        {"method": "GET", "path": "/app/lvlstars/*", "body": levels},
        {"method": "GET", "path": "/app/games/*/*/*/*", "body": {"games": games}},
        {"method": "POST", "path": "/api/view_plus_min_exit", "body": {"status": True}},
    ]
    write_json("backend/routes.json", {"routes": routes})


def mobile_routes():
    def tok(route):
        return route | {"require_token": True}
    routes = [
        {"method": "POST", "path": "/api/authenticate", "body": {"data": {"mobile_number": "{{form:mobile_number}}",
                                                                          "code_sent": True}},
         "cases": [{"when": {"form": {"mobile_number": ""}}, "status": 400,
                    "body": {"message": "mobile_number_required"}}]},
        {"method": "POST", "path": "/api/login", "body": {"data": {"code_sent": True, "role": "{{form:role}}"}}},
        {"method": "POST", "path": "/api/register", "body": {"data": {"registered": True}},
         "cases": [{"when": {"form": {"mobile_number": "09120000000"}}, "status": 409,
                    "body": {"message": "already_registered"}}]},
        {"method": "POST", "path": "/api/verify", "status": 400, "body": {"message": "wrong_code"},
         "cases": [{"when": {"form": {"verification_code": "1234"}}, "status": 200,
                    "body": {"data": {"token": "{{token}}", "mobile_number": "{{form:mobile_number}}",
                                      "role": "{{form:role}}"}}}]},
        tok({"method": "POST", "path": "/api/basedata", "body": {"data": {
            "app": {"id": "1", "ver": "1.0", "force_ver": 1, "title": "کتاب قصه", "custom_titles": ["قصه", "بازی"]},
            "bases": [{"grade": "1", "categories": ["Math", "Art"]}, {"grade": "2", "categories": ["Science"]}],
            "unique_id": "{{form:unique_id}}"}}}),
        tok({"method": "POST", "path": "/api/user/details", "body": {"data": {
            "mobile_number": "{{form:mobile_number}}", "name": "سارا", "last_name": "محمدی", "grade": "1"}}}),
        tok({"method": "POST", "path": "/api/tessaly/set", "body": {"data": {"linked": True}}}),
        tok({"method": "POST", "path": "/api/backup", "body": {"data": {"saved": True}}}),
        tok({"method": "POST", "path": "/api/planning", "body": {"data": {"planning_item_id": "p{{seq}}"}}}),
        tok({"method": "POST", "path": "/api/tessaly/opinion/get", "body": {
            "message": "ok", "data": {"planning_item_id": "{{form:planning_item_id}}", "notes": "آفرین"}}}),
        tok({"method": "POST", "path": "/api/students", "body": {"data": [
            {"mobile_number": "09121111111", "name": "علی"}, {"mobile_number": "09122222222", "name": "مریم"}]}}),
        tok({"method": "POST", "path": "/api/tessaly/opinion/send", "body": {"data": {"sent": True}}}),
        tok({"method": "POST", "path": "/api/chat/last", "body": {"data": [
            {"from": "{{form:chatter1_mobile_number}}", "text": "سلام"},
            {"from": "{{form:chatter2_mobile_number}}", "text": "سلام، خوبی؟"}]}}),
    ]
    write_json("mobile/routes.json", {"routes": routes})


def event_routes():
    return [
        {"method": "GET", "path": "/ads/showevent/*/*/*", "body": {"status": True}},
        {"method": "GET", "path": "/ads/clickevent/*/*/*", "body": {"status": True}},
    ]


def ads_content():
    items = []
    for i, (sound_start, sound_end, weight) in enumerate(
            [("promo_start_1.mp3", "promo_end_1.mp3", 3), ("promo_start_2.mp3", "", 2), ("", "", 1)]):
        icon = "menu_ad_%d.png" % (i + 1)
        png("ads/storage/images/" + icon, 480, 270, 500 + i, kind=i)
        items.append({"ads_type": 1, "id": 40 + i, "icon": icon,
                      "url": ["com.example.puzzles", "bazaar://details?id=com.example.songs",
                              "https://example.com/stories"][i],
                      "weight": weight, "sound_start": sound_start, "sound_end": sound_end,
                      "duration_start": 2, "duration_end": 1 + i, "wait": 60})
    items.append({"ads_type": 2, "id": 49, "icon": "menu_ad_1.png", "url": "com.example.other", "weight": 5,
                  "sound_start": "", "sound_end": "", "duration_start": 1, "duration_end": 1, "wait": 0})
    write_json("ads/lists/menu_ads.json", {"items": items})
    write_json("ads/routes.json", {"routes": [
        {"method": "GET", "path": "/ads_v2/0/*", "file": "lists/menu_ads.json"}] + event_routes()})


def cross_content():
    items = []
    # Ten icons, two of weight 0: the quad pager gets two pages, the second filled up with repeats.
    for i in range(10):
        icon = "cross_icon_%d.png" % (i + 1)
        png("cross_promotion/storage/images/" + icon, 96, 96, 600 + i)
        items.append({"ads_type": 1, "id": 60 + i, "icon": icon, "url": "com.example.app%d" % (i + 1),
                      "weight": 0 if i in (5, 9) else 1 + i % 3})
    for i in range(2):
        icon = "cross_banner_%d.png" % (i + 1)
        png("cross_promotion/storage/images/" + icon, 320, 50, 700 + i, kind=2)
        items.append({"ads_type": 2, "id": 70 + i, "icon": icon,
                      "url": ["com.example.banner", "https://example.com/banner"][i], "weight": 1 + 2 * i})
    items.append({"ads_type": 3, "id": 80, "icon": "cross_icon_1.png", "url": "com.example.video", "weight": 1})
    items.append({"ads_type": 4, "id": 90, "icon": "cross_icon_2.png", "url": "com.example.skipped", "weight": 1})
    write_json("cross_promotion/lists/cross_ads.json", {
        "game_url": toons("/games/promo.html"), "webview_orientation": 2, "items": items})
    write_json("cross_promotion/lists/cross_ads_old.json", {"items": [
        {"id": 60, "icon": "cross_icon_1.png", "url": "com.example.app1"}]})
    write_json("cross_promotion/routes.json", {"routes": [
        {"method": "GET", "path": "/ads_v2/*/*", "file": "lists/cross_ads.json"},
        {"method": "GET", "path": "/ads/*/*", "file": "lists/cross_ads_old.json"}] + event_routes()})


def own_ads_content():
    for kind, folder, size in [("ads", "ads", (320, 50)), ("icon", "icon", (96, 96)),
                               ("fullscreenads", "fullscreenads", (480, 300))]:
        entries = []
        for i in range(2):
            name = "%s_%d.png" % (kind, i + 1)
            png("own_ads/%s/%s" % (folder, name), size[0], size[1], 800 + 10 * len(kind) + i)
            # The second entry names its picture by full address and promotes a web page.
            icon = name if i == 0 else "{{base:own_ads}}/%s/%s" % (folder, name)
            url = "com.example.own%d" % (i + 1) if i == 0 else "https://example.com/own"
            entries.append({"url": url, "icon": icon})
        write_json("own_ads/%s/%s.json" % (folder, kind), entries)
    # Network weights per package id: Tapsell 2, Deema 1, Adivery 3.
    write_json("own_ads/routes.json", {"routes": [{"method": "GET", "path": "/ads/*", "body": "213"}]})


def toons_content():
    link = "{{base:hub_a}}#{{base:hub_b}}#50"
    write_text("toons/velmoralink.txt", link)
    write_text("messages/velmoralink.txt", link)
    write_json("toons/lists/minitoons.json", {
        "toons": [toons("/cartoon/play.html?id=%d&campaign=" % i) for i in (201, 202, 203)],
        "campain": "storybook"}, ascii_escapes=True)
    write_json("toons/lists/tvtoons.json", {"tvtoons": [
        {"url": toons("/clips/tv_%d.webm" % (i + 1)), "link": toons("/cartoon/play.html?id=%d&campaign=" % cid),
         "id": cid} for i, cid in enumerate((163, 168, 101))]})
    write_json("toons/routes.json", {"routes": [
        {"method": "GET", "path": "/minitoons/*", "file": "lists/minitoons.json"},
        {"method": "GET", "path": "/tvtoons/*", "file": "lists/tvtoons.json"}]})


def messages_content():
    messages = [
        {"id": 12, "is_repeat": 0, "version_show_type": 0, "version": 0, "is_force": 0, "is_update": 0,
         "msg_body_type": 2, "title": "سلام دوست کوچک",
         "msg_txt": "قصه‌ی امروز آماده است.\\nبیا با هم بخوانیم!", "msg_voice": "msg_welcome.mp3"},
        {"id": 13, "is_repeat": 0, "version_show_type": 3, "version": 99, "is_force": 1, "is_update": 1,
         "msg_body_type": 0, "title": "نسخه‌ی تازه", "msg_txt": "لطفا برنامه را به‌روز کنید.", "msg_voice": ""},
        {"id": 14, "is_repeat": 1, "version_show_type": 1, "version": 5, "is_force": 0, "is_update": 0,
         "msg_body_type": 1, "title": "", "msg_txt": "", "msg_voice": "msg_welcome.mp3"},
        # Version rule 2; a not-forced rule-0 message comes first, so it shows only where that one is absent.
        {"id": 15, "is_repeat": 0, "version_show_type": 2, "version": 3, "is_force": 0, "is_update": 1,
         "msg_body_type": 0, "title": "قصه‌های تازه", "msg_txt": "قصه‌های تازه در راه است.", "msg_voice": ""},
    ]
    write_json("messages/lists/messages.json", messages, ascii_escapes=True)
    write_json("messages/routes.json", {"routes": [
        {"method": "GET", "path": "/manage/varnet/msg/*", "file": "lists/messages.json"}]})


GAME_PAGES = {
    "colors": ("رنگ‌ها", "رنگ قرمز را پیدا کن", "color"),
    "counting": ("شمارش", "ستاره‌ها را بشمار", "count"),
    "memory": ("حافظه", "جفت‌ها را پیدا کن", "memory"),
    "puzzle": ("جورچین", "خانه‌ها را به ترتیب بزن", "order"),
    "drawing": ("نقاشی", "هر خانه را رنگ کن", "paint"),
    "shapes": ("شکل‌ها", "دایره‌ها را پیدا کن", "color"),
    "promo": ("بازی تازه", "برای بستن دکمه را بزن", "count"),
}

GAME_PAGE = """<!doctype html>
<html lang="fa" dir="rtl">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%(title)s</title>
<link rel="stylesheet" href="/games/games.css">
<script src="/games/bridge.js"></script>
</head>
<body data-game="%(rule)s">
<header><span>%(title)s</span><button type="button" id="close" onclick="sendToApp('close_me')">بستن</button></header>
<p id="score">%(goal)s</p>
<div id="board"></div>
<script src="/games/game.js"></script>
</body>
</html>
"""


def game_pages():
    # game.js, bridge.js and games.css next to them are written by hand.
    for name, (title, goal, rule) in GAME_PAGES.items():
        write_text("toons/games/%s.html" % name, GAME_PAGE % {"title": title, "goal": goal, "rule": rule})


def main():
    catalogue()
    game_pages()
    hub_routes()
    account_routes(first_host=False)
    account_routes(first_host=True)
    mobile_routes()
    ads_content()
    cross_content()
    own_ads_content()
    toons_content()
    messages_content()


if __name__ == "__main__":
    main()
