// Actions posted from other threads, run on the main thread by the frame loop.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Six threads with 500 posts each make 3000 actions, the total that both threaded tests expect.
constexpr int kThreads = 6;
constexpr int kPerThread = 500;

// Every action ran, and each thread's in the order it posted them.
void CheckOrder(const std::vector<std::pair<int, int>>& ran) {
    // Starting at -1 makes index 0 the only index accepted first from a thread. A gap, a repeat or
    // a swap then fails: after 0 and 1, an index of 3 is compared with 2.
    std::vector<int> last(kThreads, -1);
    for (auto [t, i] : ran) {
        ASSERT_EQ(i, last[t] + 1) << "thread " << t;
        last[t] = i;
    }
    // The loop above can't notice a missing tail, because a thread that lost its last ten actions
    // still counts up without a gap. Hence the check that each thread got as far as 499.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(last[t], kPerThread - 1) << "thread " << t;
}

TEST(QueueTest, PostsFromThreadsAllRunOnceInTheirOrder) {
    World world;
    std::shared_ptr<MainThreadQueue> queue = MainThreadQueue::Current();
    const std::thread::id mainId = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // touched only by the main thread
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([queue, t, &ran, &offMain, mainId] {
            for (int i = 0; i < kPerThread; ++i)
                ASSERT_TRUE(queue->Post([t, i, &ran, &offMain, mainId] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    ran.emplace_back(t, i);
                }));
        });
    // The size is exact only once no thread can still be posting, so the joins come before it is
    // read.
    for (auto& th : threads) th.join();
    EXPECT_EQ(queue->Size(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame";

    // A single step has to empty the whole backlog of 3000, not just a share of it.
    world.Step();
    EXPECT_EQ(queue->Size(), 0u);
    EXPECT_EQ(offMain.load(), 0);
    ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kPerThread));
    CheckOrder(ran);
}

TEST(QueueTest, PostsRacingTheFramesAllArrive) {
    World world;
    auto queue = MainThreadQueue::Current();
    std::vector<std::pair<int, int>> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([queue, t, &ran] {
            for (int i = 0; i < kPerThread; ++i) {
                // No lock guards ran: the threads only hand over the closure, and its body runs
                // inside the steps below, on the thread that also reads ran.
                queue->Post([t, i, &ran] { ran.emplace_back(t, i); });
                if (i % 50 == 0) std::this_thread::yield();
            }
        });
    const size_t total = static_cast<size_t>(kThreads * kPerThread);
    bool done = world.StepUntil([&] { return ran.size() == total; }, 100000);
    // The joins stand before the assertions because a failed ASSERT returns at once, and
    // destroying a thread that is still joinable ends the process.
    for (auto& th : threads) th.join();
    // With all posting over, one more step would run an action queued twice, so the size check
    // also rules out extras.
    world.Step();
    ASSERT_TRUE(done);
    ASSERT_EQ(ran.size(), total);
    CheckOrder(ran);
}

// Records, in its update, what the queue's actions did before it.
class Watcher : public Component {
public:
    // OnUpdate uses this pointer unchecked, so it must be set before the first frame.
    std::vector<std::string>* log = nullptr;

protected:
    void OnUpdate() override { log->push_back("update " + std::to_string(Time::FrameCount())); }
};

TEST(QueueTest, RunsBeforeUpdatesAndPostsDuringADrainWaitForTheNextFrame) {
    World world;
    std::vector<std::string> log;
    world.CreateObject("w")->AddComponent<Watcher>()->log = &log;
    auto queue = MainThreadQueue::Current();
    queue->Post([&] {
        log.push_back("first " + std::to_string(Time::FrameCount()));
        queue->Post([&] { log.push_back("posted by first " + std::to_string(Time::FrameCount())); });
        // The action posted one line above is already waiting here, yet the nested drain returns 0
        // and leaves it for frame 2.
        EXPECT_EQ(queue->Drain(), 0u) << "a drain inside a drain does nothing";
    });
    world.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "update 1", "posted by first 2", "update 2", "update 3"}));
}

TEST(QueueTest, PostsAfterTheWorldIsGoneAreIgnored) {
    std::shared_ptr<MainThreadQueue> queue;
    // The use count shows whether the closure still exists: one share is held here and one by the
    // captured copy, so 2 means it is waiting and 1 means it was destroyed.
    auto held = std::make_shared<int>(0);
    bool ran = false;
    {
        World world;
        queue = MainThreadQueue::Current();
        queue->Post([&ran, held] { ran = true; });  // never drained
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_TRUE(queue->IsClosed());
    EXPECT_EQ(held.use_count(), 1) << "waiting actions are dropped with the world";
    EXPECT_FALSE(queue->Post([&ran] { ran = true; }));
    // The thread holds its own share of the queue, so a late post still reaches a live object and
    // is merely refused.
    std::thread late([queue, &ran] { queue->Post([&ran] { ran = true; }); });
    late.join();
    EXPECT_EQ(queue->Size(), 0u);
    EXPECT_EQ(queue->Drain(), 0u);
    EXPECT_FALSE(ran);
}

TEST(QueueTest, WithoutAWorldTheQueueIsClosed) {
    ASSERT_EQ(World::Current(), nullptr);
    // Even with no world, Current() gives a queue that can be called, and the refusal shows in the
    // result of Post.
    auto queue = MainThreadQueue::Current();
    EXPECT_FALSE(queue->Post([] {}));
}

TEST(QueueTest, AThrowingActionIsLoggedAndTheRestStillRun) {
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.Post([&] { ran.push_back(1); });
    queue.Post([] { throw std::runtime_error("store answered garbage"); });
    queue.Post([&] { ran.push_back(3); });
    LogCapture log;
    // The count covers the actions taken from the queue, including the one that threw, so it is 3
    // although ran receives two entries.
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("store answered garbage"));
}

}  // namespace
