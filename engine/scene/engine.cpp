/*
 * Runs the game loop and decides when behaviours and scenes arrive, run and go. frame() advances
 * the clock, then takes physics steps, starts, frame hooks, timers, gui hooks and end-of-frame
 * work in that order. New behaviours wait in pendingAdds_ until mergeAdds gives them a slot in
 * each hook list; leaving writes a null there, which closeHoles later squeezes out. Removals and
 * scene loads are likewise requests, carried out in endOfFrame so that objects stay valid while
 * hooks run. startFirstScene is the exception and swaps at once.
 */
#include "engine/scene/engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/hook_profiler.h"

namespace engine {
namespace {
constexpr int kMaxPhysicsStepsPerFrame = 8;  // a long frame must not snowball into ever longer ones
constexpr int kMaxRemovalRounds = 64;        // removal hooks that keep removing must still end
}  // namespace

Engine::Engine()
    : active_(std::make_unique<Scene>(*this, "", -1)),
      persistent_(std::make_unique<Scene>(*this, "Persistent", -1)),
      templates_(std::make_unique<Scene>(*this, "Templates", -1)) {
    // An empty unnamed scene stands in until the first load, so active_ can be dereferenced from
    // the start. The templates scene is left not live.
    active_->live_ = true;
    persistent_->live_ = true;
}

Engine::~Engine() {
    // Scenes go by hand while the hook lists and the timer queue still exist. Left to member
    // order, lists_, declared after active_, would be destroyed before it.
    asyncScene_.reset();
    pendingScene_.reset();
    active_.reset();
    persistent_.reset();
    templates_.reset();
}

// Starts come after physics and before the frame hooks, so a behaviour added during a physics step
// gets onStart before its first onFrame. One added in onFrame joins the lists at the gui pass but
// is skipped there, not being started, and starts next frame.
void Engine::frame(float dt) {
    time_.beginFrame(dt);
    for (FrameService* s : frameServices_) s->beginFrame(*this);
    runPhysics();
    runStarts();
    runHookList<Behaviour::kHookFrame>();
    runTimers();
    runHookList<Behaviour::kHookGui>();
    endOfFrame();
    for (FrameService* s : frameServices_) s->present(*this);
    if (profiler_) profiler_->endFrame();
}

void Engine::runFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) frame(dt);
}

void Engine::registerBehaviour(Behaviour& b) {
    if (&b.object().scene() == templates_.get()) return;  // templates never run: keep them off the hook lists
    // Held as a Ref, so a behaviour destroyed before the next merge reads as null there and is
    // dropped.
    pendingAdds_.emplace_back(&b);
}

// Additions wait for the start of a pass: lists are never changed while they are walked.
void Engine::mergeAdds() {
    for (Ref<Behaviour>& r : pendingAdds_) {
        Behaviour* b = r.get();
        // listedIn_ makes a second registration harmless: a behaviour gets one slot per list even
        // when it was queued twice.
        if (!b || b->listedIn_) continue;
        b->listedIn_ = this;
        for (uint8_t k = 0; k < Behaviour::kHookLists; ++k) {
            b->listSlot_[k] = static_cast<uint32_t>(lists_[k].items.size());
            lists_[k].items.push_back(b);
        }
    }
    pendingAdds_.clear();
}

void Engine::unlist(Behaviour& b) {
    for (uint8_t k = 0; k < Behaviour::kHookLists; ++k) unlist(b, static_cast<Behaviour::HookList>(k));
}

// Takes constant time through the stored slot and may be called in the middle of a pass, because
// the list keeps its length. A second call finds kUnlisted and does nothing.
void Engine::unlist(Behaviour& b, Behaviour::HookList which) {
    uint32_t& slot = b.listSlot_[which];
    if (slot == Behaviour::kUnlisted) return;
    lists_[which].items[slot] = nullptr;
    lists_[which].holes = true;
    slot = Behaviour::kUnlisted;
}

// Only after something left: the walk keeps the order and tells each behaviour where it now sits.
void Engine::closeHoles(Behaviour::HookList which) {
    BehaviourList& list = lists_[which];
    size_t kept = 0;
    // Compacts in place: [A, null, C, null, E] becomes [A, C, E] with C told slot 1 and E slot 2.
    // kept cannot pass the read position, so no entry is overwritten before it has been read.
    for (Behaviour* b : list.items) {
        if (!b) continue;
        b->listSlot_[which] = static_cast<uint32_t>(kept);
        list.items[kept++] = b;
    }
    list.items.resize(kept);
    list.holes = false;
}

// One pass over one hook's list: merge what is waiting, walk, then compact. The profiler is tested
// once here rather than per behaviour, which keeps clock reads out of the ordinary loop.
template <uint8_t Hook>
void Engine::runHookList() {
    constexpr Behaviour::HookList which = Hook == Behaviour::kHookFrame     ? Behaviour::kFrameList
                                          : Hook == Behaviour::kHookPhysics ? Behaviour::kPhysicsList
                                                                            : Behaviour::kGuiList;
    mergeAdds();
    if (profiler_)
        runHooks<Hook, which, true>();
    else
        runHooks<Hook, which, false>();
    if (lists_[which].holes) closeHoles(which);
}

// The hot loop: one flag test and one virtual call per behaviour. A base hook unlists its behaviour itself.
template <uint8_t Hook, Behaviour::HookList Which, bool Profiled>
void Engine::runHooks() {
    constexpr const char* name = Hook == Behaviour::kHookFrame     ? "onFrame"
                                 : Hook == Behaviour::kHookPhysics ? "onPhysicsStep"
                                                                   : "onGui";
    // Nothing is added to the list during the pass, so its storage stays put; leaving only writes null.
    Behaviour* const* items = lists_[Which].items.data();
    const size_t count = lists_[Which].items.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = items[i];
        // Single & folds the three flags into one branch. They are read just before the call, so a
        // behaviour disabled or destroyed by an earlier one in this same pass is already skipped.
        if (!b || !(b->activeAndEnabled_ & b->started_ & !b->removing_)) continue;
        const int64_t start = Profiled ? profileStart() : 0;
        // A std::exception from one hook is logged and the walk goes on to the next behaviour.
        // guarded is not used because timing is handled by the Profiled parameter, and it would be
        // counted twice.
        unprofiled(*b, name, [b] {
            if constexpr (Hook == Behaviour::kHookFrame)
                b->onFrame();
            else if constexpr (Hook == Behaviour::kHookPhysics)
                b->onPhysicsStep();
            else
                b->onGui();
        });
        if constexpr (Profiled) profileEnd(*b, name, start);
    }
}

void Engine::hookFailed(Behaviour& b, const char* hook, const std::exception& e) {
    log::error("{} of {} on {}: {}", hook, b.type() ? b.type()->name : std::string("behaviour"),
               b.objectRef() ? std::string(b.object().name()) : std::string("?"), e.what());
}

void Engine::setProfiling(bool on, int64_t (*clock)()) {
    // Switching on while already on replaces the profiler, and whatever the old one had gathered
    // goes with it.
    if (on)
        profiler_ = std::make_unique<HookProfiler>(clock);
    else
        profiler_.reset();
}

int64_t Engine::profileStart() const {
    return profiler_->now();
}

void Engine::profileEnd(Behaviour& b, const char* hook, int64_t start) {
    if (profiler_) profiler_->record(b, hook, profiler_->now() - start);
}

// Spends frame time in whole fixed steps and carries the rest over. With a step of 0.02, a frame
// of 0.05 runs two steps and leaves 0.01. A frame of 0.2 would need ten: eight run, then the ninth
// turn clears the backlog.
void Engine::runPhysics() {
    const double step = time_.fixedDeltaTime();
    physicsAccumulator_ += time_.deltaTime();
    int steps = 0;
    // The small tolerance lets a sum that rounding left just under a full step still count as one,
    // instead of slipping to the next frame.
    while (physicsAccumulator_ + 1e-9 >= step) {
        physicsAccumulator_ -= step;
        if (++steps > kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0;
            break;
        }
        time_.setInPhysicsStep(true);
        runHookList<Behaviour::kHookPhysics>();
        for (FrameService* s : frameServices_) s->physicsStep(*this, time_.fixedDeltaTime());
        // A separate loop, so every service has advanced its world before the first event is
        // delivered. The in-step flag stays set through hooks, steps and events alike.
        for (FrameService* s : frameServices_) s->physicsEvents(*this);
        time_.setInPhysicsStep(false);
    }
}

void Engine::runStarts() {
    mergeAdds();
    std::vector<Behaviour*>& items = lists_[Behaviour::kStartList].items;
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = items[i];
        // A disabled behaviour stays on the start list and is looked at again each frame, so its
        // onStart comes in the first frame that finds it enabled.
        if (!b || b->started_ || b->removing_ || !b->activeAndEnabled_) continue;
        // Set before the call: an onStart that throws is not tried again, and the behaviour's
        // other hooks run from then on.
        b->started_ = true;
        guarded(*b, "onStart", [&] { b->onStart(); });
        // The slot is read again instead of using b, since onStart may have led to an unlisting
        // that already put null here.
        if (Behaviour* still = items[i]) unlist(*still, Behaviour::kStartList);
    }
    if (lists_[Behaviour::kStartList].holes) closeHoles(Behaviour::kStartList);
}

void Engine::runTimers() {
    if (time_.frameTimeScale() <= 0.f) return;  // time stands still: so do delayed calls and routines
    timers_.runDue(time_.time(), [&](TimerEntry& e) {
        // Queued entries do not keep their target alive; one whose target has gone simply does
        // nothing.
        Object* target = e.target.get();
        if (!target) return;
        if (e.kind == TimerEntry::Kind::Remove) {
            if (auto* o = dynamic_cast<SceneObject*>(target))
                destroy(*o);
            else if (auto* b = dynamic_cast<Behaviour*>(target))
                destroy(*b);
            return;
        }
        auto* b = dynamic_cast<Behaviour*>(target);
        if (!b || b->removing_) return;
        if (e.kind == TimerEntry::Kind::Routine) {
            guarded(*b, "routine", [&] { b->resumeRoutine(e.routine); });
            return;
        }
        // Cancelled calls stay queued until due and are dropped here, because cancelEpoch_ has
        // moved on since they were made.
        if (e.epoch != b->cancelEpoch_) return;
        // Re-armed before the method runs, so a call that throws still repeats. The copy keeps the
        // old epoch, so a cancel made inside the method also voids it. Due at 2.0 with interval
        // 0.5 but run at 2.03, it is next due at 2.5.
        if (e.interval > 0.f) {
            TimerEntry again = e;
            again.due += e.interval;  // re-armed from the due time, not from now: no drift
            again.rearmed = true;
            timers_.push(again);
        }
        bool ok = true;
        guarded(*b, e.method->name.c_str(), [&] {
            auto r = e.method->call(b->type_->self(b), Value{}, Value{}, ok);
            // A method that hands back a routine has it started under the method's name, provided
            // the object is active in its hierarchy.
            if (r && b->object_->activeInHierarchy()) b->startRoutineNamed(std::move(*r), e.method->name);
        });
    });
    // The two buffers take turns, so waiting a frame allocates nothing once they have grown.
    std::swap(frameWaits_, frameWaitsRunning_);
    frameWaits_.clear();
    // Resumed routines may wait again, which appends to frameWaits_ and not to the vector walked
    // here. A wait asked for in frame 10, by whatever hook, carries 10 and resumes in frame 11 at
    // the earliest.
    for (FrameWait& w : frameWaitsRunning_) {
        Behaviour* b = w.owner.get();
        if (!b) continue;
        if (w.frame >= time_.frameCount()) {
            frameWaits_.push_back(w);  // asked for during this frame's timers: next frame
            continue;
        }
        guarded(*b, "routine", [&] { b->resumeRoutine(w.routine); });
    }
    frameWaitsRunning_.clear();
}

void Engine::endOfFrame() {
    // Hooks run by a removal may destroy more; that goes into the other buffer and gets its own
    // round. Whatever is left after the last round stays queued for the next frame.
    for (int round = 0; round < kMaxRemovalRounds && !pendingRemovals_.empty(); ++round) {
        std::swap(pendingRemovals_, removalsRunning_);  // the buffers take turns: no allocation once grown
        for (Ref<Object>& r : removalsRunning_) {
            // Null when the target went earlier, as when a parent and its child were both
            // destroyed this frame. Both casts then fail and the entry is skipped.
            Object* o = r.get();
            if (auto* so = dynamic_cast<SceneObject*>(o))
                removeNow(*so);
            else if (auto* b = dynamic_cast<Behaviour*>(o))
                removeNow(*b);
        }
        removalsRunning_.clear();
    }
    if (!pendingSceneName_.empty()) {
        // The request is taken out before building, so a loadScene made by the builder or by hooks
        // during the swap is kept for the next frame.
        std::string name = std::exchange(pendingSceneName_, {});
        auto next = std::make_unique<Scene>(*this, name, sceneManager_.indexOf(name));
        auto builder = std::exchange(pendingBuilder_, {});
        // A builder replaces the scene manager's own build. If either fails, the half-built scene
        // is dropped and the active one stays.
        if (builder ? builder(*next) : sceneManager_.build(name, *next)) swapScene(std::move(next));
    } else {
        advanceAsyncLoad();
    }
    for (FrameService* s : frameServices_) s->endFrame(*this);
}

// Needs at least two calls: the first builds the whole scene, a later one swaps it in once
// activation is allowed. A plain load pending in the same frame goes first and postpones this by a
// frame.
void Engine::advanceAsyncLoad() {
    if (!asyncLoad_) return;
    if (!asyncScene_) {
        asyncScene_ = std::make_unique<Scene>(*this, asyncLoad_->scene, sceneManager_.indexOf(asyncLoad_->scene));
        if (!sceneManager_.build(asyncLoad_->scene, *asyncScene_)) {
            asyncScene_.reset();
            asyncLoad_.reset();
            return;
        }
        asyncLoad_->progress = 0.9f;  // loaded; activation is a separate step
        return;
    }
    if (!asyncLoad_->allowSceneActivation) return;
    // Moved out first, so a new asynchronous load asked for by hooks during the swap is not lost.
    // isDone is set last: whoever sees it finds the new scene active.
    auto load = std::move(asyncLoad_);
    swapScene(std::move(asyncScene_));
    load->progress = 1.f;
    load->isDone = true;
}

namespace {
// The hooks may add children or behaviours to the tree being walked: walk a copy of the children, and only
// the behaviours there were when the walk began (later ones were never created, so they need no onDestroy).
void runDestroyHooks(Engine& engine, SceneObject& o, std::vector<SceneObject*>& stack) {
    // All recursion levels share one stack; each uses the part from its mark and cuts it off
    // afterwards. Indices are used because deeper levels may reallocate the storage.
    const size_t mark = stack.size();
    stack.insert(stack.end(), o.children().begin(), o.children().end());
    const size_t end = stack.size();
    // A child that an earlier hook moved to another parent no longer belongs to this removal and
    // is passed over.
    for (size_t i = mark; i < end; ++i)
        if (stack[i]->parent() == &o) runDestroyHooks(engine, *stack[i], stack);
    stack.resize(mark);
    const size_t count = o.behaviours().size();
    for (size_t i = 0; i < count && i < o.behaviours().size(); ++i) {
        Behaviour& b = *o.behaviours()[i];
        if (!b.isCreated()) continue;
        engine.guarded(b, "onDestroy", [&] { b.onDestroy(); });
    }
}

void collectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    for (SceneObject* c : o.children()) collectTree(*c, out);
    out.push_back(&o);  // children first
}
}  // namespace

void Engine::removeNow(SceneObject& o) {
    o.removing_ = true;
    o.updateActive(false);
    runDestroyHooks(*this, o, walkScratch_);
    if (o.parent_) {
        auto& siblings = o.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
        o.parent_ = nullptr;
    } else {
        o.scene_->removeRoot(o);
    }
    // Collected after the hooks, so children they added are removed too. The mark protects entries
    // an outer walk may hold.
    const size_t mark = walkScratch_.size();
    collectTree(o, walkScratch_);
    for (size_t i = mark; i < walkScratch_.size(); ++i) {
        SceneObject* x = walkScratch_[i];
        // The children were freed just before their parent, so these pointers are stale and must
        // go before the parent is released.
        x->children_.clear();
        x->scene_->release(*x);  // the returned owner goes out of scope here
    }
    walkScratch_.resize(mark);
}

void Engine::removeNow(Behaviour& b) {
    b.removing_ = true;
    if (b.enabledCalled_) {
        // Cleared before the call, so onDisable cannot be run a second time for the same enabling.
        b.enabledCalled_ = false;
        guarded(b, "onDisable", [&] { b.onDisable(); });
    }
    b.stopAllRoutines();
    if (b.created_) guarded(b, "onDestroy", [&] { b.onDestroy(); });
    auto& list = b.object_->behaviours_;
    // This destroys the behaviour; b must not be touched after it.
    std::erase_if(list, [&](const std::unique_ptr<Behaviour>& p) { return p.get() == &b; });
}

void Engine::swapScene(std::unique_ptr<Scene> next) {
    // The old scene stays the active one while its own hooks run, so lookups from them still work; it is no
    // longer live, so nothing made from those hooks comes to life in it.
    Scene& old = *active_;
    old.live_ = false;
    // A copy, since hooks may change the root list. Every root is switched off before the first
    // onDestroy runs.
    const std::vector<SceneObject*> roots = old.roots_;
    for (SceneObject* r : roots) {
        r->removing_ = true;
        r->updateActive(false);
    }
    for (SceneObject* r : roots) runDestroyHooks(*this, *r, walkScratch_);
    // active_ already points to the new scene while the old one is being freed. goLive comes later
    // still, so lookups made by objects coming to life search their own scene.
    std::unique_ptr<Scene> gone = std::exchange(active_, std::move(next));
    gone.reset();
    time_.markSceneLoaded();
    active_->goLive();
    for (FrameService* s : frameServices_) s->sceneChanged(*this);
}

void Engine::destroy(SceneObject& object, float delay) {
    requestRemoval(object, object.removing_, delay);
}

void Engine::destroy(Behaviour& behaviour, float delay) {
    requestRemoval(behaviour, behaviour.removing_, delay);
}

void Engine::requestRemoval(Object& target, bool& removing, float delay) {
    // A delayed removal leaves the flag alone, so the target runs on normally and can still be
    // destroyed sooner. Zero or negative delays mean the end of this frame.
    if (delay > 0.f) {
        TimerEntry e;
        e.due = time_.time() + delay;
        e.kind = TimerEntry::Kind::Remove;
        e.target = Ref<Object>(&target);
        timers_.push(e);
        return;
    }
    if (removing) return;
    // Guards against queueing twice. For a behaviour it also stops further frame hooks at once;
    // for an object only its own flag is set, so its behaviours keep running until endOfFrame.
    removing = true;
    pendingRemovals_.emplace_back(&target);
}

void Engine::dontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    Scene& from = *root->scene_;
    if (&from == persistent_.get()) return;
    if (&from != active_.get()) {
        log::error("{}: only objects of the active scene can survive loads", root->name());
        return;
    }
    from.removeRoot(*root);
    std::vector<SceneObject*> tree;
    collectTree(*root, tree);
    // Children-first order walked backwards hands over parents first: a root R with children A and
    // B moves as R, B, A. Parent links are untouched; only the owning scene changes.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) persistent_->adopt(from.release(**it));
    persistent_->addRoot(*root);
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    if (SceneObject* o = active_->findWithTag(tag)) return o;
    return persistent_->findWithTag(tag);
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    auto out = active_->findAllWithTag(tag);
    auto more = persistent_->findAllWithTag(tag);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

namespace {
Behaviour* findIn(const SceneObject& o, const TypeInfo& type, bool includeInactive) {
    // An inactive object hides its whole subtree. Disabled behaviours on active objects are still
    // found, as only the object's state is tested.
    if (!includeInactive && !o.activeInHierarchy()) return nullptr;
    for (auto& b : o.behaviours())
        if (type.isInstance && type.isInstance(b.get()) && !b->isRemoving()) return b.get();
    for (SceneObject* c : o.children())
        if (Behaviour* b = findIn(*c, type, includeInactive)) return b;
    return nullptr;
}
}  // namespace

Behaviour* Engine::findBehaviourOfType(const TypeInfo& type, bool includeInactive) const {
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (SceneObject* r : s->roots())
            if (Behaviour* b = findIn(*r, type, includeInactive)) return b;
    return nullptr;
}

bool Engine::loadScene(const std::string& name) {
    if (!sceneManager_.exists(name)) {
        log::error("scene {} is unknown; nothing loaded", name);
        return false;
    }
    pendingSceneName_ = name;
    // Drops a builder left by an earlier request in the same frame, which would otherwise fill
    // this scene. The latest request wins.
    pendingBuilder_ = {};
    return true;
}

void Engine::loadScene(const std::string& name, std::function<bool(Scene&)> builder) {
    pendingSceneName_ = name.empty() ? std::string("(unnamed)") : name;
    pendingBuilder_ = std::move(builder);
}

bool Engine::loadScene(int32_t buildIndex) {
    std::string name = sceneManager_.nameAt(buildIndex);
    if (name.empty()) {
        log::error("no scene at build index {}; nothing loaded", buildIndex);
        return false;
    }
    return loadScene(name);
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(const std::string& name) {
    if (!sceneManager_.exists(name)) {
        log::error("scene {} is unknown; nothing loaded", name);
        return nullptr;
    }
    // Discards a scene that was built but not yet activated. The handle of that earlier load is no
    // longer updated.
    asyncScene_.reset();
    asyncLoad_ = std::make_shared<AsyncLoad>();
    asyncLoad_->scene = name;
    return asyncLoad_;
}

void Engine::startFirstScene() {
    std::string name = sceneManager_.nameAt(0);
    if (name.empty()) return;  // no content yet: the empty scene stays
    auto next = std::make_unique<Scene>(*this, name, 0);
    if (sceneManager_.build(name, *next)) swapScene(std::move(next));
}

void Engine::removeFrameService(FrameService& s) {
    // Not to be called from a service's own callback: the frame loops walk this vector directly,
    // and erasing shifts it under them.
    frameServices_.erase(std::remove(frameServices_.begin(), frameServices_.end(), &s), frameServices_.end());
}

}  // namespace engine
