// The rescue figures under the board's cells: each is anchored at its
// top-left cell and spans its width to the right and its height downward.
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/RescueGingerManSize.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"

namespace game {
namespace {

struct Anchor {
    int x, y;
    RescueGingerManSize size;
};

// One picture per pair of sizes: the upright one is turned for the wide one.
const char* PictureOf(RescueGingerManSize size) {
    switch (size) {
        case RescueGingerManSize::Size1x2:
        case RescueGingerManSize::Size2x1: return "Eff_Saveginger_21";
        case RescueGingerManSize::Size2x4:
        case RescueGingerManSize::Size4x2: return "Eff_Saveginger_42";
        case RescueGingerManSize::Size3x6:
        case RescueGingerManSize::Size6x3: return "Eff_Saveginger_63";
        case RescueGingerManSize::Size4x8:
        case RescueGingerManSize::Size8x4: return "Eff_Saveginger_84";
        default: return nullptr;
    }
}

std::string Key(int x, int y) { return std::to_string(x) + "x" + std::to_string(y); }

}  // namespace

void BoardManager::GenerateRescueGingerMan() {
    for (auto& [key, figure] : ObjRescueGingerMan)
        if (engine::GameObject* obj = figure.Get()) world().Destroy(obj);
    ObjRescueGingerMan.clear();
    if (!boardData) return;
    MapBoardData& data = *boardData;

    std::vector<Anchor> anchors;
    for (int y = 0; y < BoardHeight(); ++y)
        for (int x = 0; x < BoardWidth(); ++x) {
            const RescueGingerManSize size = data.rescueGinerManSize[x][y];
            // A cover cell of a figure laid out before (the same record built
            // again) carries the figure's size too, but is no anchor.
            if (size == RescueGingerManSize::Null || data.rescueGingerManSubPosX[x][y] != 0 ||
                data.rescueGingerManSubPosY[x][y] != 0)
                continue;
            anchors.push_back({x, y, size});
        }

    for (const Anchor& a : anchors) {
        Slot* anchor = GetSlot(a.x, a.y);
        if (!anchor) {
            engine::Log::Error("FennickGame BoardManager GenerateRescueGingerMan: the figure at " + Key(a.x, a.y) +
                               " has no cell, skipped");
            continue;
        }
        const int w = Utils::GetRescueGingerManSizeWidth(a.size);
        const int h = Utils::GetRescueGingerManSizeHeight(a.size);
        bool outside = false;
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < h; ++k) {
                const int cx = a.x + i, cy = a.y - k;
                if (!IsInvalidCoordi(cx, cy)) {
                    outside = true;
                    continue;
                }
                // A hole in the board under the figure keeps nothing.
                if (!GetSlot(cx, cy)) continue;
                data.rescueGinerManSize[cx][cy] = a.size;
                data.rescueGingerManSubPosX[cx][cy] = i;
                data.rescueGingerManSubPosY[cx][cy] = k;
            }
        if (outside)
            engine::Log::Error("FennickGame BoardManager GenerateRescueGingerMan: the figure at " + Key(a.x, a.y) +
                               " reaches past the board; only its cells on the board hold it");

        ContentAssistant* content = ContentAssistant::main.Get();
        const char* picture = PictureOf(a.size);
        engine::GameObject* figure = content && picture ? content->GetItem(picture) : nullptr;
        if (!figure) continue;
        figure->SetName(Key(a.x, a.y));
        // The group of a board just removed may still stand until the frame ends.
        engine::Transform* slots = slotGroup ? &slotGroup->transform() : nullptr;
        if (!rescueGingerManGroup || rescueGingerManGroup->transform().parent() != slots) {
            engine::GameObject* group = world().CreateObject("RescueGingerManGroup", slots);
            group->transform().SetLocalPosition({});
            rescueGingerManGroup = group;
        }
        engine::Transform& t = figure->transform();
        t.SetParent(&rescueGingerManGroup->transform(), false);
        const engine::Vector3 at = anchor->transform().position();
        const float half = slotoffset / 2;
        t.SetPosition({at.x + half * static_cast<float>(w - 1), at.y - half * static_cast<float>(h - 1), 0});
        if (h < w) t.SetEulerAngles({0, 0, 90});
        ObjRescueGingerMan[Key(a.x, a.y)] = figure;
    }
}

}  // namespace game
