/*
 * Holds the pending reminders in one static list that SendMessage appends to, CancelAll empties
 * and Scheduled exposes by reference. The id passed in only picks the text; the stored reminder
 * gets a random id of its own.
 */
#include "services/NotificationController.h"

#include <limits>

#include "engine/Log.h"
#include "engine/Random.h"
#include "screens/MessageManager.h"

namespace game {

std::vector<NotificationController::Reminder>& NotificationController::List() {
    static std::vector<Reminder> list;
    return list;
}

void NotificationController::SendMessage(int id, int timeDelay) {
    // Refused before anything is stored, because the index is used unchecked below.
    if (id < 0 || id >= static_cast<int>(MessageManager::message.size())) {
        engine::Log::Error("FennickGame NotificationController.SendMessage: no text " + std::to_string(id));
        return;
    }
    Reminder r;
    r.id = engine::Random::Global().Range(0, std::numeric_limits<int>::max());
    r.delayHours = timeDelay;
    r.title = "Plumdrop";
    r.message = std::string(MessageManager::message[static_cast<size_t>(id)]);
    List().push_back(std::move(r));
}

void NotificationController::CancelAll() { List().clear(); }

const std::vector<NotificationController::Reminder>& NotificationController::Scheduled() { return List(); }

}  // namespace game
