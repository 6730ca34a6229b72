"""The English of every text the layouts and the art manifests carry, by its Chinese: one place,
so the same Chinese always reads the same in English (the glossary is in docs/content.md).

contentgen writes from it the layouts' English overlays (en/publish/<layout>.json: widget name ->
text) and the "label_en" of every picture whose label is drawn. A Chinese text missing here is an
error, so nothing new reaches an English screen untranslated.
"""
import re

EN = {
    # names: motorbikes, blades, skills, the rider
    "黄色闪电": "Yellow Lightning",
    "烽火流星": "Fire Meteor",
    "黄金战神": "Golden Warlord",
    "精钢战刀": "Steel Blade",
    "寒冰战刀": "Frost Blade",
    "烈焰战刀": "Flame Blade",
    "蝙蝠镖": "Bat Darts",
    "狂暴电磁波": "Frenzy Pulse",
    "雷霆之怒": "Thunder Wrath",
    "电磁波": "Pulse",
    "雷霆": "Thunder",
    "暴力骑士": "Rage Rider",
    "主角 · 飞车手": "Hero · Rider",
    "QUORVEX 飞车格斗": "QUORVEX Road Brawl",
    # the hub's tabs and settings row
    "战斗": "Fight",
    "主角": "Hero",
    "技能": "Skills",
    "武器": "Weapons",
    "车库": "Garage",
    "商店": "Store",
    "商城": "Store",
    "设置": "Setup",
    "签到": "Daily",
    "公告": "News",
    "返回": "Back",
    "声音": "Sound",
    "静音": "Mute",
    "推荐": "More",
    # stats and upgrades
    "等级": "Level",
    "金币": "Gold",
    "升级花费": "Cost",
    "防御": "Defence",
    "机炮": "Gun",
    "生命": "Life",
    "攻击": "Attack",
    "暴击": "Critical",
    "闪避": "Dodge",
    "经验": "EXP",
    "伤害": "Damage",
    "升一级": "Level up",
    "连升十级": "+10 levels",
    "金币升级": "Upgrade",
    "未激活": "Locked",
    "提升等级：生命、攻击、防御全面成长": "Level up for more life, attack and defence",
    # buttons
    "确定": "OK",
    "取消": "Cancel",
    "关闭": "Close",
    "激活": "Unlock",
    "免费激活": "Unlock free",
    "使用": "Use",
    "放弃": "Give up",
    "继续": "Next",
    "继续游戏": "Resume",
    "退出战斗": "Quit fight",
    "重新挑战": "Retry",
    "返回主城": "Main menu",
    "返回战斗": "Back to fight",
    "下一关": "Next stage",
    "更多游戏": "More games",
    "开始游戏": "Start",
    "已领取": "Claimed",
    "免费领取": "Claim free",
    "前往商城": "Go to store",
    "离开": "Leave",
    "音乐开": "Music on",
    "音乐关": "Music off",
    "音乐 开": "Music on",
    "音乐 关": "Music off",
    "已装备": "Equipped",
    "机枪": "Gun",
    # fight and results
    "击杀": "Kills",
    "最大连击": "Best combo",
    "用时": "Time",
    "胜利": "Victory",
    "挑战失败": "Defeated",
    "骑手倒下了，是否重新挑战本关？": "The rider is down. Try this stage again?",
    "暂停 · 切换武器": "Paused · Weapons",
    "选择武器后继续战斗": "Pick a weapon, then fight on",
    "生命垂危！": "Near death!",
    "使用一瓶血瓶恢复全部生命？": "Drink a blood bottle to restore full life?",
    "剩余": "Left",
    "警告！强敌来袭": "Warning! Boss ahead!",
    "操作成功": "Success!",
    "翻牌奖励": "Card Flip",
    "首次通关！任选一张卡牌翻开领取奖励": "First clear! Flip any card to win its prize",
    "金币×2000": "Gold ×2000",
    "金币×8000": "Gold ×8000",
    "血瓶×1": "Bottle ×1",
    "血瓶×2": "Bottle ×2",
    "血瓶×3": "Bottle ×3",
    # chapters
    "第一章 城郊公路": "Chapter 1  Outskirts Road",
    "第二章 旧港码头": "Chapter 2  Old Harbour",
    "第三章 马戏团废墟": "Chapter 3  Circus Ruins",
    "第四章 毒藤植物园": "Chapter 4  Venom Gardens",
    "第五章 霓虹游乐场": "Chapter 5  Neon Funfair",
    "第六章 军火大厦": "Chapter 6  Arms Tower",
    # gifts, login, news
    "摩托礼包": "Bike Pack",
    "武器礼包": "Weapon Pack",
    "立即激活烽火流星和黄金战神，\n在车库中随时换乘！": "Unlock Fire Meteor and Golden Warlord\nand switch bikes in the garage!",
    "每日登录奖励": "Daily Login Reward",
    "每天登录领取一份奖励，七天一轮": "Log in daily for a reward; the cycle repeats every 7 days",
    "第一天": "Day 1",
    "第二天": "Day 2",
    "第三天": "Day 3",
    "第四天": "Day 4",
    "第五天": "Day 5",
    "第六天": "Day 6",
    "第七天": "Day 7",
    "活动公告": "News",
    "等级达到50级或通关24个关卡，\n即可免费领取第二辆摩托「烽火流星」，\n车头装有一挺机枪！":
        "Reach level 50 or clear 24 stages\nto get a second bike free: Fire Meteor,\nwith a machine gun on the front!",
    "更多摩托与武器，尽在商城": "More bikes and weapons in the store",
    # help, loading and hints (the remote's and the touch screen's forms)
    "游戏帮助": "How to Play",
    "方向键或摇杆：在车道里上下左右移动\n骑手每0.6秒自动出击，车载机枪每8秒开火\n技能按钮：释放技能，冷却后可再次使用\n返回键：暂停战斗并切换武器\n濒死时可以喝血瓶恢复生命":
        "Arrows or stick: move along the lanes\nThe rider strikes every 0.6 s, the gun fires every 8 s\n"
        "Skill buttons: use a skill, again after its cooldown\nBack: pause and change weapons\n"
        "Near death: drink a blood bottle to heal",
    "正在加载，请稍候……": "Loading, please wait...",
    "方向键移动焦点，确定键选择，返回键退出": "Arrows move, OK selects, Back exits",
    "点击按钮选择，返回键退出": "Tap a button to select, Back exits",
    "按确定键或触摸屏幕开始": "Press OK or touch the screen to start",
    "按确定键或返回键关闭": "Press OK or Back to close",
    "点击右上角的关闭按钮": "Tap the close button, top right",
    "方向键移动": "Arrows to move",
    "拖动摇杆移动": "Drag the stick to move",
    "自动攻击": "Auto attack",
    "按确定键": "Press OK",
    "点击按钮": "Tap here",
    "按确定键切换武器": "Press OK to change weapons",
    "点击切换武器": "Tap to change weapons",
    "按右键选择烈焰战刀": "Press Right for the Flame Blade",
    "点击选择烈焰战刀": "Tap the Flame Blade",
    "按确定键换上烈焰战刀": "Press OK to take the Flame Blade",
    "点击换上烈焰战刀": "Tap to take the Flame Blade",
    "释放狂暴电磁波": "Unleash the Frenzy Pulse",
    "机枪自动开火": "The gun fires itself",
}

# Where one widget needs other words than the same Chinese elsewhere: (layout, widget) -> English.
BY_WIDGET = {
    # the rider's level over the fight, right before the number: "Lv.60"
    ("publish/ZhandoujiemianScene.json", "Label_LvTitle"): "Lv.",
}

# Texts that stay as they are in every language: a language's name is written in its own script.
OWN_SCRIPT = {"中文"}

# What an English text may hold besides ASCII: signs both languages share.
SHARED_SIGNS = "×·◀▶"

_CHINESE = re.compile("[\u3000-\u303f\u3400-\u9fff\uff00-\uffef「」]")


def needs_english(text):
    """A text is Chinese when it has a Chinese character or mark; signs alone and language names
    need no English."""
    return text not in OWN_SCRIPT and bool(_CHINESE.search(text))


def english(text, where):
    if not needs_english(text):
        return text
    if text not in EN:
        raise SystemExit("contentgen: no English for %r (%s): add it to tools/contentgen/english.py" % (text, where))
    return checked(EN[text], where)


def checked(en, where):
    odd = [c for c in en if ord(c) >= 0x80 and c not in SHARED_SIGNS]
    if odd:
        raise SystemExit("contentgen: the English %r (%s) holds %r: plain ASCII and %s only" %
                         (en, where, "".join(odd), SHARED_SIGNS))
    return en
