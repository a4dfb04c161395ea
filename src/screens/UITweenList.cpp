/*
 * Prepares and plays groups of tweens for opening and closing. PrepareTweens orders both lists and
 * leaves them stopped at their start; PlayList restarts one list, and UITweenListPlayer passes
 * open and close on to several lists.
 */
#include "screens/UITweenList.h"

#include <algorithm>

namespace game {
namespace {

void SortByDelay(std::vector<engine::Ref<UITweener>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const engine::Ref<UITweener>& a, const engine::Ref<UITweener>& b) {
        const UITweener* ta = a.Get();
        const UITweener* tb = b.Get();
        // Longest delay first, with a missing tween counted as 0: delays 0, 0.3, 0.1 become 0.3,
        // 0.1, 0. Equal delays keep their order.
        return (ta ? ta->delay : 0.f) > (tb ? tb->delay : 0.f);
    });
}

void StopAtBeginning(std::vector<engine::Ref<UITweener>>& list) {
    for (auto& ref : list)
        if (UITweener* t = ref.Get()) {
            t->SetEnabled(false);
            t->ResetToBeginning();
        }
}

}  // namespace

void UITweenList::PrepareTweens() {
    SortByDelay(m_listTweenOpen);
    SortByDelay(m_listTweenClose);
    StopAtBeginning(m_listTweenClose);
    StopAtBeginning(m_listTweenOpen);
}

void UITweenList::PlayList(std::vector<engine::Ref<UITweener>>& list) {
    for (auto& ref : list)
        if (UITweener* t = ref.Get()) {
            // Rewound before it is enabled, so a tween still under way starts over.
            t->ResetToBeginning();
            t->SetEnabled(true);
        }
}

void UITweenListPlayer::PlayTweenListOpen() {
    for (auto& ref : arrUITweenList)
        if (UITweenList* l = ref.Get()) l->PlayTweenListOpen();
}

void UITweenListPlayer::PlayTweenListClose() {
    for (auto& ref : arrUITweenList)
        if (UITweenList* l = ref.Get()) l->PlayTweenListClose();
}

}  // namespace game
