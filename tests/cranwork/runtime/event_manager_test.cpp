/*
 * Checks the path of an event through the bus: it is taken from a pool or handed in, filled in by
 * the sender, checked, applied, delivered to handlers and, if pooled, reset for reuse. Other tests
 * cover what may happen in between, such as handlers that subscribe, send or throw, and changes
 * that are refused or fail. The last group looks at the pools alone: which class they build, when
 * they reuse an event and that two sets stay apart.
 */
#include "cranwork/runtime/event_manager.h"

#include "cranwork/runtime/event_pools.h"
#include "cranwork/testing/dummy_events.h"
#include "support/log_capture.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;

/// A change that is refused while it is being made.
struct RefusedPlayerEvent final : DummyEvent {
  // Counts the objects alive, which tells whether a failed event was destroyed or put back in its
  // pool.
  RefusedPlayerEvent() { ++live; }
  RefusedPlayerEvent(const RefusedPlayerEvent&) = delete;
  RefusedPlayerEvent& operator=(const RefusedPlayerEvent&) = delete;
  ~RefusedPlayerEvent() override { --live; }

  EventTypes dispatchAs() const override { return kDispatchAs<RefusedPlayerEvent, DummyEvent>; }

  static inline int live = 0;

 protected:
  void Apply() override { throw Error("refused"); }
};

/// Its change and its reset are those of the class that it derives from.
struct InheritedPlayerEvent final : DummyPlayerEvent {
  using DummyPlayerEvent::DummyPlayerEvent;
};

/// A change that is refused while it names no object.
struct GuardedPlayerEvent final : DummyPlayerEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<GuardedPlayerEvent, DummyEvent>; }

 private:
  // An empty Refused lets the change go ahead. The sender's initializer has run by then, so an
  // object named there counts.
  Refused Check() const override { return DummyObject ? Refused() : Refusal::NotNow; }
};

struct Bus : testing::Test {
  Bus() { pools.AddEventsToPool<DummyEvent, DummyDerivedEvent, DummyPlayerEvent, RefusedPlayerEvent>(); }

  // Adds `name` to `calls` whenever the handler runs. Without an instance the handler is global.
  template <class E>
  Subscription Note(std::string name, Instance instance = {}) {
    return bus.Subscribe<E>([this, name] { calls.push_back(name); }, instance);
  }

  EventPools pools;
  // Refers to the pools, so it has to be declared after them.
  EventManager bus{pools};
  DummyEventNumbering numbering{bus};
  std::vector<std::string> calls;
  int x = 0;
  int y = 0;
  // Declared last and so destroyed first, which ends the subscriptions while the bus and `calls`
  // still exist.
  Lifetime lifetime;
};

TEST_F(Bus, DeliversGloballyThenForTheInstanceOwnTypeFirst) {
  // Subscribed in nearly the reverse of the expected order, to show that the type and the instance
  // decide it and not the time of subscribing.
  lifetime += Note<DummyEvent>("base x", &x);
  lifetime += Note<DummyPlayerEvent>("own x", &x);
  lifetime += Note<DummyPlayerEvent>("own y", &y);
  lifetime += Note<DummyEvent>("base");
  lifetime += Note<DummyPlayerEvent>("own");

  bus.SendFor<DummyPlayerEvent>(&x);
  EXPECT_THAT(std::exchange(calls, {}), ElementsAre("own", "base", "own x", "base x"));
  bus.Send<DummyPlayerEvent>();
  EXPECT_THAT(calls, ElementsAre("own", "base"));
}

TEST_F(Bus, AnInstanceIsTheSameThroughEachOfItsInterfaces) {
  struct First {
    // The virtual destructors make both bases polymorphic, so the whole object can be found from
    // either. The two base pointers hold different addresses, and comparing them as they are would
    // miss the handler.
    virtual ~First() = default;
  };
  struct Second {
    virtual ~Second() = default;
  };
  struct Both : First, Second {};
  const auto both = std::make_shared<Both>();

  lifetime += Note<DummyEvent>("heard", static_cast<Second*>(both.get()));
  bus.SendFor<DummyEvent>(std::shared_ptr<First>(both));
  EXPECT_THAT(calls, ElementsAre("heard"));
}

TEST_F(Bus, AppliesBeforeHandlersAndFollowsTheDispatchTypes) {
  DummySubscriber subscriber(bus, &x);
  subscriber.Subscribe();
  const auto& received = subscriber.received();

  // The types an event names in dispatchAs count, not its C++ class: this one arrives as a
  // DummyEvent only.
  bus.SendFor<DummyDerivedEvent>(&x);
  EXPECT_TRUE(received.DummyEventReturned && received.DummyEventReturnedSpecific);
  EXPECT_FALSE(received.DummyDerivedEventReturned || received.DummyDerivedEventReturnedSpecific);

  subscriber.Reset();
  // The initializer runs before the change is applied, and handlers see both results. The order is
  // 1 because the derived event above was 0.
  bus.Send<DummyPlayerEvent>([&](DummyEvent& event) { event.DummyObject = &y; });
  EXPECT_TRUE(received.DummyPlayerEventReturned.value().Done);
  EXPECT_EQ(received.DummyEventReturned.value().ExecutedOrder, 1);
  EXPECT_EQ(received.DummyEventReturned.value().DummyObject, &y);
  EXPECT_FALSE(received.DummyEventReturnedSpecific);
}

TEST_F(Bus, AppliesAndResetsEveryEventWhoseClassOrBaseHasThoseSteps) {
  std::vector<bool> applied;
  const auto noteApplied = [&](const DummyEvent& event) {
    const auto* player = dynamic_cast<const DummyPlayerEvent*>(&event);
    applied.push_back(player && player->Done);
  };
  lifetime += bus.Subscribe<DummyEvent>(noteApplied);
  pools.AddEventToPool<InheritedPlayerEvent>();
  bus.Send<InheritedPlayerEvent>();
  bus.Dispatch(std::make_unique<InheritedPlayerEvent>());
  bus.Dispatch(std::make_unique<DummyPlayerEvent>());

  EventPools built;
  // The pool of DummyEvent builds the player class here, so the type named in Send does not tell
  // which change is to be applied.
  built.AddEventToPool<DummyEvent, DummyPlayerEvent>();
  EventManager builtBus(built);
  lifetime += builtBus.Subscribe<DummyEvent>(noteApplied);
  builtBus.Send<DummyEvent>();
  EXPECT_THAT(applied, ElementsAre(true, true, true, true));

  // An event just given back is the next to go out, so Get shows whether the object named here was
  // cleared.
  bus.Send<DummyDerivedEvent>([&](DummyEvent& event) { event.DummyObject = &x; });
  bus.Send<InheritedPlayerEvent>([&](DummyEvent& event) { event.DummyObject = &x; });
  EXPECT_EQ(bus.Get<DummyDerivedEvent>()->DummyObject, nullptr);
  EXPECT_EQ(bus.Get<InheritedPlayerEvent>()->DummyObject, nullptr);
}

TEST_F(Bus, HandlersMayChangeTheListsWhileTheyAreCalled) {
  Subscription first;
  Subscription second;
  // The 40 characters are too long for a string's inner buffer in the common libraries, so reading
  // `name` after first.Reset() would touch freed memory if the running handler were destroyed with
  // its subscription. "ended" is no longer called. "same list" waits for the next event, while
  // "later list" is heard at once, since the list of the base type has not been reached yet.
  first = bus.Subscribe<DummyPlayerEvent>([&, name = std::string(40, 'f')] {
    first.Reset();
    second.Reset();
    lifetime += Note<DummyPlayerEvent>("same list");
    lifetime += Note<DummyEvent>("later list");
    calls.push_back(name.substr(0, 1));
  });
  second = Note<DummyPlayerEvent>("ended");

  bus.Send<DummyPlayerEvent>();
  EXPECT_THAT(std::exchange(calls, {}), ElementsAre("f", "later list"));
  bus.Send<DummyPlayerEvent>();
  EXPECT_THAT(calls, ElementsAre("same list", "later list"));
}

TEST_F(Bus, ANestedDispatchEndsBeforeTheOuterGoesOn) {
  std::vector<int> seen;
  lifetime += bus.Subscribe<DummyEvent>([&](const DummyEvent& event) {
    // Sending comes before noting, so the innermost event, number 3, is noted first. Each outer
    // event keeps its own number, as the nested one is another object.
    if (event.ExecutedOrder < 3) bus.Send<DummyEvent>();
    seen.push_back(event.ExecutedOrder);
  });
  bus.Send<DummyEvent>();
  EXPECT_THAT(seen, ElementsAre(3, 2, 1, 0));
}

// A final class is sent from its own pool; every event reaches the handlers in the order sent, whatever its class.
TEST_F(Bus, NumbersEveryEventItDeliversWhetherItsClassIsFinalOrNot) {
  std::vector<int> seen;
  lifetime += bus.Subscribe<DummyEvent>([&](const DummyEvent& event) { seen.push_back(event.ExecutedOrder); });
  pools.AddEventToPool<InheritedPlayerEvent>();
  bus.Send<DummyEvent>();
  bus.Send<InheritedPlayerEvent>();
  bus.Send<DummyPlayerEvent>();
  bus.Send<InheritedPlayerEvent>();
  EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3));
}

TEST_F(Bus, AFailingHandlerEndsItselfAloneAndIsLogged) {
  LogCapture log;
  auto failing = bus.Subscribe<DummyEvent>([] { throw Error("failed"); });
  lifetime += Note<DummyEvent>("after");
  EXPECT_NO_THROW(bus.Send<DummyEvent>());
  EXPECT_THAT(calls, ElementsAre("after"));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("failed"), std::string::npos);

  failing.Reset();
  bus.Send<DummyEvent>();
  EXPECT_THAT(calls, ElementsAre("after", "after"));
}

TEST_F(Bus, AFailingChangeReachesTheSenderBeforeAnyHandler) {
  lifetime += Note<DummyEvent>("heard");
  // Apply throws before delivery, so nothing is heard, and the event is destroyed, which leaves
  // the pool one short of its first stock.
  EXPECT_THROW(bus.Send<RefusedPlayerEvent>(), Error);
  EXPECT_TRUE(calls.empty());
  // The half-made change is not pooled: its pool builds another once it runs out.
  EXPECT_EQ(RefusedPlayerEvent::live, EventPools::DEFAULT_POOL_SIZE - 1);
  // This event never belonged to a pool: it is built and destroyed here, and the count stays the
  // same.
  EXPECT_THROW(bus.Dispatch(std::make_unique<RefusedPlayerEvent>()), Error);
  EXPECT_EQ(RefusedPlayerEvent::live, EventPools::DEFAULT_POOL_SIZE - 1);
  bus.Send<DummyEvent>();
  EXPECT_THAT(calls, ElementsAre("heard"));
}

TEST_F(Bus, ARefusedChangeIsNeitherMadeNorHeardAndIsTheAnswer) {
  pools.AddEventToPool<GuardedPlayerEvent>();
  std::vector<bool> heard;
  lifetime += bus.Subscribe<DummyEvent>(
      [&](const DummyEvent& event) { heard.push_back(dynamic_cast<const DummyPlayerEvent&>(event).Done); });
  const auto naming = [&](DummyEvent& event) { event.DummyObject = &x; };

  // Check runs the initializer and the event's own check, but neither applies nor delivers
  // anything.
  EXPECT_EQ(bus.Check<GuardedPlayerEvent>(), Refusal::NotNow);
  EXPECT_EQ(bus.Check<GuardedPlayerEvent>(naming), std::nullopt);
  EXPECT_EQ(bus.Send<GuardedPlayerEvent>(), Refusal::NotNow);
  EXPECT_EQ(bus.Dispatch(std::make_unique<GuardedPlayerEvent>()), Refusal::NotNow);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(bus.Send<GuardedPlayerEvent>(naming), std::nullopt);
  EXPECT_THAT(heard, ElementsAre(true));
  // What was checked, and what was refused, went back to the pool reset.
  EXPECT_EQ(bus.Get<GuardedPlayerEvent>()->DummyObject, nullptr);
  EXPECT_EQ(bus.Check<GuardedPlayerEvent>(), Refusal::NotNow);
}

TEST_F(Bus, CleanupForgetsOnlyGlobalHandlers) {
  lifetime += Note<DummyEvent>("global");
  lifetime += Note<DummyEvent>("x", &x);
  bus.Cleanup();
  bus.SendFor<DummyEvent>(&x);
  EXPECT_THAT(calls, ElementsAre("x"));

  // The bus is a temporary that is gone by the end of this line, so End has to cope with a
  // subscription that outlives its bus, and with the global one that Cleanup has already dropped.
  lifetime += EventManager(pools).Subscribe<DummyEvent>([] {});
  lifetime.End();
}

TEST(EventPools, ResetsAndReusesEventsOfTheRegisteredClassOnly) {
  EventPools pools(1);
  EventManager bus(pools);
  EXPECT_EQ(bus.Get<DummyEvent>(), nullptr);
  EXPECT_THROW(bus.Send<DummyEvent>(), Error);

  const auto dependency = std::make_shared<int>();
  pools.AddEventToPool<DummyEvent>(dependency);
  bus.Send<DummyEvent>([](DummyEvent& event) {
    // The reset clears DummyObject but not this number, so finding the 7 again proves that the
    // same event came back.
    event.ExecutedOrder = 7;
    event.DummyObject = &event;
  });
  const auto reused = bus.Get<DummyEvent>();
  EXPECT_EQ(reused->ExecutedOrder, 7);
  EXPECT_EQ(reused->DummyObject, nullptr);
  // `reused` still holds the only event of this pool of one, so another is built, and it gets the
  // dependency as well.
  EXPECT_EQ(bus.Get<DummyEvent>()->DummyDependency, dependency.get());

  // Registering again changes the class that is built. The cast by reference throws if the old
  // class still comes out.
  pools.AddEventToPool<DummyEvent, DummyPlayerEvent>();
  bus.Send<DummyEvent>();
  EXPECT_FALSE(dynamic_cast<DummyPlayerEvent&>(*bus.Get<DummyEvent>()).Done);
}

TEST(EventPools, AFinalClassIsSentFromItsOwnPoolAndEachEventOutIsAnother) {
  EventPools pools;
  EventManager bus(pools);
  EXPECT_THROW(bus.Send<InheritedPlayerEvent>(), Error);

  pools.AddEventToPool<InheritedPlayerEvent>();
  std::vector<const IEvent*> seen;
  Lifetime lifetime;
  lifetime += bus.Subscribe<DummyEvent>([&](const DummyEvent& event) {
    seen.push_back(&event);
    // Sent while the second event is still out, so it must be another object. It goes back first
    // and the outer one after it, which is why the third send gets the outer one again.
    if (seen.size() == 2) bus.Send<InheritedPlayerEvent>();
  });
  bus.Send<InheritedPlayerEvent>();
  bus.Send<InheritedPlayerEvent>();
  bus.Send<InheritedPlayerEvent>();
  // The one just back goes out next; one sent while it is out is another.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_NE(seen[2], seen[1]);
  EXPECT_EQ(seen[3], seen[1]);
  EXPECT_EQ(bus.Get<InheritedPlayerEvent>().get(), seen[1]);
}

TEST(EventPools, EachSetGivesItsOwnEventsWhateverWasTakenBefore) {
  const auto first = std::make_shared<int>();
  const auto second = std::make_shared<int>();
  EventPools firstPools;
  EventPools secondPools;
  firstPools.AddEventToPool<DummyEvent>(first);
  secondPools.AddEventToPool<DummyEvent>(second);
  EventManager firstBus(firstPools);
  EventManager secondBus(secondPools);
  // Taking turns, twice over, would show events kept by class instead of by set: one bus would
  // then get an event holding the other's dependency.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(firstBus.Get<DummyEvent>()->DummyDependency, first.get());
    EXPECT_EQ(secondBus.Get<DummyEvent>()->DummyDependency, second.get());
  }
}

}  // namespace
}  // namespace qf::cranwork
