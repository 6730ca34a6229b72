"""The road maps: four orthogonal TMX layers per map number (sky, remote hills, far buildings,
road), one tileset image each, in CSV."""

TILE = 32
# map number -> (name shown on the sky, sky, hills, tiles tint)
SCENES = {
    1: ("城郊公路", "#5A8CD2", "#4C9A50", "#A07050"),
    2: ("旧港码头", "#4070A0", "#5A7A8A", "#6A6A80"),
    3: ("马戏团废墟", "#A06A8A", "#8A5A3A", "#B04040"),
    4: ("毒藤植物园", "#5A8A5A", "#2E7A2E", "#507040"),
    5: ("霓虹游乐场", "#3A2A6A", "#6A3A8A", "#C040A0"),
    6: ("军火大厦", "#5A5A6A", "#4A4A4A", "#707890"),
    11: ("新手教学", "#6AA0E0", "#60B060", "#C09060"),
}

# Far buildings: (first column, width, height in tiles); the base row sits on the road's top edge.
TOWERS = [(1, 2, 4), (5, 3, 3), (10, 2, 5), (14, 3, 2), (19, 2, 4), (24, 3, 3), (29, 2, 5), (34, 3, 3), (38, 2, 2)]
# Remote hills: (first column, top row) of a 10 x 3 hill picture.
HILLS = [(0, 4), (9, 3), (19, 4), (28, 3), (34, 4)]


def tmx(width, height, tileset_name, image, image_w, image_h, layer_name, gids):
    rows = []
    for r in range(height):
        rows.append(",".join(str(g) for g in gids[r * width:(r + 1) * width]))
    data = ",\n".join(rows)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
            'tilewidth="%d" tileheight="%d">\n'
            ' <tileset firstgid="1" name="%s" tilewidth="%d" tileheight="%d">\n'
            '  <image source="%s" width="%d" height="%d"/>\n'
            ' </tileset>\n'
            ' <layer name="%s" width="%d" height="%d">\n'
            '  <data encoding="csv">\n%s\n  </data>\n'
            ' </layer>\n'
            '</map>\n') % (width, height, TILE, TILE, tileset_name, TILE, TILE, image, image_w, image_h,
                           layer_name, width, height, data)


def maps_for(n):
    """Returns {file: text} for map n and the manifest entries of its tileset images."""
    name, sky, hills, tint = SCENES[n]
    files, images = {}, []
    # _1 sky: a whole picture cut into 25 x 15 tiles, drawn once in order.
    sky_img = "scene%d_1.png" % n
    files["map/scene%d_1.tmx" % n] = tmx(25, 15, "sky", sky_img, 800, 480, "sky", list(range(1, 25 * 15 + 1)))
    images.append({"path": "map/" + sky_img, "w": 800, "h": 480, "kind": "background", "color": sky})
    # _2 remote hills: a 10 x 3 tile hill picture repeated along a 40 x 15 map.
    hill_img = "scene%d_2.png" % n
    g = [0] * (40 * 15)
    for col, top in HILLS:
        for r in range(3):
            for c in range(10):
                if col + c < 40:
                    g[(top + r) * 40 + col + c] = r * 10 + c + 1
    files["map/scene%d_2.tmx" % n] = tmx(40, 15, "hills", hill_img, 320, 96, "hills", g)
    images.append({"path": "map/" + hill_img, "w": 320, "h": 96, "kind": "bar", "color": hills})
    # _3 far buildings and _4 road share one strip: road, pavement, building (tiles 1, 2, 3).
    strip = "scene%d_tiles.png" % n
    images.append({"path": "map/" + strip, "kind": "tile", "tiles": 3, "tw": TILE, "th": TILE, "color": tint})
    g = [0] * (40 * 15)
    for col, w, h in TOWERS:
        for r in range(6 - h + 1, 7):
            for c in range(w):
                g[r * 40 + col + c] = 3
    files["map/scene%d_3.tmx" % n] = tmx(40, 15, "buildings", strip, 96, 32, "buildings", g)
    # The road: a full-height layer of 40 x 15 tiles (1280 x 480), empty above, pavement on
    # row 7, road below; the drivable band (up to 0.46 x 480 = 221) lies on the road rows. Its
    # height places the task title near the top of the screen (0.9375 x the road map's height).
    g = [0] * (40 * 7) + [2] * 40 + [1] * (40 * 7)
    files["map/scene%d_4.tmx" % n] = tmx(40, 15, "road", strip, 96, 32, "road", g)
    return files, images
