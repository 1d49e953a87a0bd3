#include "NeckLooks.h"

#include <map>

namespace {

NeckLook violin()
{
    NeckLook look;
    look.fingerboard = WoodKind::Ebony;
    look.headWood = WoodKind::VarnishedMaple;
    look.head = HeadKind::ViolinScroll;
    look.body = BodyKind::ViolinTop;
    look.bodyWood = WoodKind::VarnishedSpruce;
    look.frets = 0;
    look.edgeMargin = 6.5f;
    look.boardEnd = 726;
    look.bodyStart = 548;
    look.bodyRadius = 230;
    look.soundholeX = 0;
    look.soundholeRadius = 0;
    look.nut = {38, 30, 26};
    look.binding = false;
    look.course = 1;
    look.courseGap = 0;
    // E steel, A and D aluminium wound, G silver wound; their ends in the
    // pegbox, the pegs alternating from the scroll towards the nut.
    look.strings = {
        {2.0f, false, StringMaterial::Steel, 150},
        {2.6f, true, StringMaterial::Aluminium, 96},
        {3.0f, true, StringMaterial::Nickel, 122},
        {3.4f, true, StringMaterial::Silver, 68},
    };
    look.seed = 17;
    return look;
}

NeckLook guitar()
{
    NeckLook look;
    look.fingerboard = WoodKind::Rosewood;
    look.headWood = WoodKind::BlackGloss;
    look.head = HeadKind::GuitarPosts;
    look.body = BodyKind::AcousticTop;
    look.bodyWood = WoodKind::Spruce;
    look.frets = 22;
    look.edgeMargin = 7.0f;
    look.boardEnd = 0;
    look.bodyStart = 598;
    look.bodyRadius = 150;
    look.soundholeX = 866;
    look.soundholeRadius = 78;
    look.nut = {236, 228, 204};
    look.binding = true;
    look.dots = {3, 5, 7, 9, 15, 17, 19, 21};
    look.doubleDots = {12};
    look.course = 1;
    look.courseGap = 0;
    // Plain steel trebles, bronze-wound basses; posts staggered three and three.
    look.strings = {
        {1.9f, false, StringMaterial::Steel, 80},
        {2.3f, false, StringMaterial::Steel, 60},
        {2.9f, true, StringMaterial::Bronze, 40},
        {3.4f, true, StringMaterial::Bronze, 40},
        {4.0f, true, StringMaterial::Bronze, 60},
        {4.6f, true, StringMaterial::Bronze, 80},
    };
    look.seed = 29;
    return look;
}

} // namespace

const NeckLook* neckLook(const QString& word)
{
    static const std::map<QString, NeckLook> looks = {
        {"Violin", violin()},
        {"Guitar", guitar()},
    };
    const auto it = looks.find(word);
    return it == looks.end() ? nullptr : &it->second;
}
