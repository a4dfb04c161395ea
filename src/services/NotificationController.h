#pragma once
// Local reminder notifications. No notification library is linked: the
// scheduled reminders are kept here, as such a library would keep them.
#include <string>
#include <vector>

namespace game {

class NotificationController {
public:
    struct Reminder {
        int id = 0;
        int delayHours = 0;
        std::string title;
        std::string message;
    };

    // Schedules one reminder with text `id` of MessageManager::message after
    // timeDelay hours. An index outside the texts schedules nothing.
    static void SendMessage(int id, int timeDelay);
    // Cancels every reminder the game has scheduled.
    static void CancelAll();
    static const std::vector<Reminder>& Scheduled();

private:
    static std::vector<Reminder>& List();
};

}  // namespace game
