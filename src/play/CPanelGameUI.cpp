#include "play/CPanelGameUI.h"

namespace game {

CPanelGameUI* CPanelGameUI::Instance() {
    if (CPanelGameUI* p = instance_.Get()) return p;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    CPanelGameUI* found = w->FindFirst<CPanelGameUI>();
    if (found) instance_ = engine::Ref<CPanelGameUI>(found);
    return found;
}

void CPanelGameUI::OnCreate() { instance_ = engine::Ref<CPanelGameUI>(this); }

// The booster bar is built with the panel's layout; until then there are no
// count texts to redraw.
void CPanelGameUI::UpdateTextBoosterCount() {}

}  // namespace game
