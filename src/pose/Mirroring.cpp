/*
 * Builds a tagged menu from the clicked servo and later turns the chosen tag back into changes of
 * the slider positions. MirrorMenu() encodes group and operation in each tag; ApplyMirrorCommand()
 * splits the tag again, picks the pairs of that group and hands them one by one to MirrorPair(),
 * which writes the positions in place. OwnPair() serves both directions, so menu and command agree
 * on a servo's partner. Nothing is remembered between the two calls, so the caller passes the same
 * clicked slot to both.
 */
#include "pose/Mirroring.h"

#include "common/Localize.h"
#include "pose/PoseMath.h"

#include <utility>

namespace {

using Pair = std::pair<int, int>; // right ID, left ID

constexpr Pair kLegPairs[] = {{2, 7}, {3, 8}, {4, 9}, {5, 10}, {6, 11}};
constexpr Pair kArmPairs[] = {{16, 19}, {17, 20}, {18, 21}};

bool Between(int id, int low, int high) { return id >= low && id <= high; }

// The clicked servo's right and left member; 0 where the servo has none.
Pair OwnPair(int id)
{
    if (Between(id, 2, 6))
        return {id, id + 5};
    if (Between(id, 7, 11))
        return {id - 5, id};
    if (Between(id, 16, 18))
        return {id, id + 3};
    if (Between(id, 19, 21))
        return {id - 3, id};
    return {0, 0};
}

QString IdText(int id) { return QStringLiteral("ID") + QString::number(id); }

void AddMirrorTriple(QList<MirrorMenuItem> &menu, const QString &right, const QString &left, int group)
{
    menu.append({right + QStringLiteral(" => ") + left, group * 100 + 1});
    menu.append({right + QStringLiteral(" <= ") + left, group * 100 + 2});
    menu.append({right + QStringLiteral(" <> ") + left, group * 100 + 3});
}

void AddSeparator(QList<MirrorMenuItem> &menu) { menu.append({QStringLiteral("-"), 0}); }

// The arm (group 2) or leg (group 3) section; the home item names the
// right half only when the clicked servo is in it.
void AddHalfSection(QList<MirrorMenuItem> &menu, const QString &limb, int group, bool rightClicked)
{
    const QString right = Localize::kRight() + limb;
    const QString left = Localize::kLeft() + limb;
    AddMirrorTriple(menu, right, left, group);
    if (rightClicked)
        menu.append({right + u'=' + Localize::kHome(), group * 100 + 6});
    else
        menu.append({left + u'=' + Localize::kHome(), group * 100 + 7});
    AddSeparator(menu);
}

// A home angle from a hand-edited file may lie near the integer limits.
int Position(int angle, int direction)
{
    return PoseMath::PositionForDirection(angle, direction, {PoseMath::kFullMinimum, PoseMath::kFullMaximum});
}

} // namespace

QList<MirrorMenuItem> MirrorMenu(int clickedSlot)
{
    // The background's -1 becomes ID 0, which has no pair and lies in none of the ID ranges below,
    // so it gets no item of its own.
    const int id = clickedSlot + 1;
    const auto [rightId, leftId] = OwnPair(id);
    const bool paired = leftId != 0;
    QList<MirrorMenuItem> menu;

    if (paired) {
        AddMirrorTriple(menu, IdText(rightId), IdText(leftId), 9);
        menu.append({IdText(id) + u'=' + Localize::kHome(), id == rightId ? 906 : 907});
        AddSeparator(menu);
    } else if (Between(id, 12, 15)) {
        menu.append({IdText(id) + u'=' + Localize::kHome(), 908});
        AddSeparator(menu);
    }
    // An unpaired servo or the background gets both the arm and the leg section, with the left
    // half's home items (207 and 307), while ID 3 gets only the leg section, with 306.
    if (Between(id, 16, 21) || !paired)
        AddHalfSection(menu, Localize::kArm(), 2, Between(id, 16, 18));
    if (Between(id, 2, 11) || !paired)
        AddHalfSection(menu, Localize::kLegs(), 3, Between(id, 2, 6));

    AddMirrorTriple(menu, Localize::kRight(), Localize::kLeft(), 1);
    AddSeparator(menu);
    menu.append({Localize::kRight() + u'=' + Localize::kHome(), 106});
    menu.append({Localize::kLeft() + u'=' + Localize::kHome(), 107});
    return menu;
}

void MirrorPair(int operation, int rightId, int leftId, SliderPositions &positions,
                const MirrorTables &tables)
{
    // Operations 6 and 8 never touch the left member, so a left ID of 0 passes for them; for the
    // others it would index slot -1.
    const bool usesLeft = operation == 1 || operation == 2 || operation == 3 || operation == 7;
    if (!Between(rightId, 1, kServoSlotCount) || (usesLeft && !Between(leftId, 1, kServoSlotCount)))
        return;
    const int i = rightId - 1;
    const int j = leftId - 1;
    const auto &d = tables.direction;
    const auto &h = tables.home;
    // One direction turns the source position into an angle, the other turns the negated angle
    // into the target's position. From 1600, equal directions give 1400 and opposite ones give
    // 1600.
    auto mirrored = [&](int from, int to) { return 1500 - (positions[from] - 1500) * d[from] * d[to]; };
    switch (operation) {
    case 1:
        positions[j] = mirrored(i, j);
        break;
    case 2:
        positions[i] = mirrored(j, i);
        break;
    case 3: {
        // The left value is saved first because the next line overwrites it. With equal
        // directions, 1600 right and 1450 left become 1550 right and 1400 left.
        const int formerLeft = positions[j];
        positions[j] = mirrored(i, j);
        positions[i] = 1500 - (formerLeft - 1500) * d[j] * d[i];
        break;
    }
    case 6:
    case 8:
        positions[i] = Position(h[i], d[i]);
        break;
    case 7:
        positions[j] = Position(h[j], d[j]);
        break;
    default:
        break;
    }
}

bool ApplyMirrorCommand(int tag, int clickedSlot, SliderPositions &positions,
                        const MirrorTables &tables)
{
    // Tag 206 gives operation 6 and group 2, which sends the right arm home.
    const int operation = tag % 10;
    const int group = tag / 100;
    const int id = clickedSlot + 1;
    bool ran = false;
    auto run = [&](Pair pair) {
        MirrorPair(operation, pair.first, pair.second, positions, tables);
        ran = true;
    };
    switch (group) {
    case 1:
        for (Pair pair : kLegPairs)
            run(pair);
        for (Pair pair : kArmPairs)
            run(pair);
        break;
    case 2:
        for (Pair pair : kArmPairs)
            run(pair);
        break;
    case 3:
        for (Pair pair : kLegPairs)
            run(pair);
        break;
    case 9:
        // Only 908 accepts a servo without a partner, so it passes 0 as the left ID. Other group 9
        // tags need a pair and otherwise return false.
        if (tag == 908) {
            if (Between(id, 1, kServoSlotCount))
                run({id, 0});
        } else if (OwnPair(id).second != 0) {
            run(OwnPair(id));
        }
        break;
    default:
        break;
    }
    return ran;
}
