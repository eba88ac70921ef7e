/*
 * Runs a state machine over named clips. FromJson builds the shared description and Validate links
 * its names to list indices, while each Animator holds its own parameter values, current state and
 * hook instances, laid out by Rebind. LateUpdate first advances the state's time and then lets
 * FireTransition look for one transition to take; a state is entered through EnterState, which
 * tells the hooks and then the listeners. Setters and state entries raise
 * transitionInputsChanged_, and together with nextExitTime_ it lets a frame skip the search. Bind
 * has to run before values_ or hooks_ is indexed, because both fit one controller only.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

using nlohmann::json;

// --- Controller -------------------------------------------------------------------------------------------------

namespace {

constexpr const char* kAnyState = "*";

AnimationClip ParseClip(const json& j) {
  return AnimationClip{j.at("name").get<std::string>(), j.at("length").get<float>(), j.value("loop", true)};
}

// Both types end up as an int, so true is stored as 1. A number written as 1.0 is a JSON float and
// is rejected.
AnimatorParameter ParseParameter(const std::string& name, const json& value) {
  if (value.is_boolean()) return {name, AnimatorParameter::Type::Bool, value.get<bool>() ? 1 : 0};
  if (value.is_number_integer()) return {name, AnimatorParameter::Type::Int, value.get<int>()};
  throw ContentError("parameter \"" + name + "\" must default to a bool or an integer");
}

AnimatorState ParseState(const json& j) {
  AnimatorState s;
  s.name = j.at("name").get<std::string>();
  s.clip = j.value("clip", std::string());
  s.speed = j.value("speed", 1.f);
  if (j.contains("hooks")) s.hooks = j.at("hooks").get<std::vector<std::string>>();
  return s;
}

// "bool" wins when both keys are present, and its "value" defaults to true. For an integer, the
// first key of kModes found in the object decides and the rest are ignored: {"int": "BrowseIndex",
// "equals": 2} gives mode Equals with threshold 2.
AnimatorCondition ParseCondition(const json& j) {
  if (j.contains("bool")) {
    const bool value = j.value("value", true);
    return {j.at("bool").get<std::string>(), value ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot, 0};
  }
  if (!j.contains("int")) throw ContentError("a condition needs \"bool\" or \"int\"");
  const std::string name = j.at("int").get<std::string>();
  static constexpr std::pair<const char*, AnimatorCondition::Mode> kModes[] = {
      {"equals", AnimatorCondition::Mode::Equals},
      {"notEquals", AnimatorCondition::Mode::NotEqual},
      {"greater", AnimatorCondition::Mode::Greater},
      {"less", AnimatorCondition::Mode::Less}};
  for (const auto& [key, mode] : kModes)
    if (j.contains(key)) return {name, mode, j.at(key).get<int>()};
  throw ContentError("condition on \"" + name + "\" needs \"equals\", \"notEquals\", \"greater\" or \"less\"");
}

AnimatorTransition ParseTransition(const json& j) {
  AnimatorTransition t;
  t.from = j.at("from").get<std::string>();
  t.to = j.at("to").get<std::string>();
  // FireTransition waits only for exit times of 0 or more, so -1 means no waiting.
  t.exitTime = j.value("exitTime", -1.f);
  // A "when" list takes precedence over a condition written inline. With neither, the conditions
  // stay empty, which ConditionsHold counts as true, so only the source state and the exit time
  // decide.
  if (j.contains("when"))
    for (const json& c : j.at("when")) t.conditions.push_back(ParseCondition(c));
  else if (j.contains("bool") || j.contains("int"))
    t.conditions.push_back(ParseCondition(j));
  return t;
}

bool IsBoolMode(AnimatorCondition::Mode mode) {
  return mode == AnimatorCondition::Mode::If || mode == AnimatorCondition::Mode::IfNot;
}

// Compares each item with those after it, so a pair is looked at once. Lookups return the first
// match, so a second item of the same name could not be reached by name.
template <class T>
void RequireUniqueNames(const std::vector<T>& items, const char* what) {
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t k = i + 1; k < items.size(); ++k)
      if (items[i].name == items[k].name) throw ContentError(std::string("duplicate ") + what + " \"" + items[i].name + "\"");
}

}  // namespace

AnimatorController AnimatorController::FromJson(const json& j) {
  AnimatorController c;
  for (const json& clip : j.value("clips", json::array())) c.clips.push_back(ParseClip(clip));
  // The default nlohmann object keeps its keys sorted, so parameter indices follow the names and
  // not the order in the content text.
  if (j.contains("parameters"))
    for (const auto& [name, value] : j.at("parameters").items()) c.parameters.push_back(ParseParameter(name, value));
  for (const json& state : j.at("states")) c.states.push_back(ParseState(state));
  for (const json& t : j.value("transitions", json::array())) c.transitions.push_back(ParseTransition(t));
  if (j.contains("defaultState")) {
    const std::string name = j.at("defaultState").get<std::string>();
    c.defaultState = c.FindState(name);
    if (c.defaultState < 0) throw ContentError("unknown default state \"" + name + "\"");
  }
  // Comes last because parsing only stores names, and a state or transition may refer to an entry
  // of any list.
  c.Validate();
  return c;
}

// Throws at the first bad reference, possibly with some transitions linked already. The stored
// indices are list positions, so after states or parameters are reordered or removed they are
// stale until this runs again.
void AnimatorController::Validate() {
  // With at least one state, the initial defaultState of 0 is a valid index.
  if (states.empty()) throw ContentError("an animator controller needs at least one state");
  RequireUniqueNames(parameters, "parameter");
  RequireUniqueNames(states, "state");
  for (const AnimatorState& s : states) {
    if (!s.clip.empty() && !FindClip(s.clip))
      throw ContentError("state \"" + s.name + "\" plays unknown clip \"" + s.clip + "\"");
    // Hook types must be registered before a controller naming them is checked. Rebind creates
    // hooks from these names, and EnterState calls them without a null test.
    for (const std::string& hook : s.hooks)
      if (!AnimatorStateHooks::Global().Has(hook))
        throw ContentError("state \"" + s.name + "\" has unknown hook \"" + hook + "\"");
  }
  for (AnimatorTransition& t : transitions) {
    if (t.from != kAnyState && FindState(t.from) < 0) throw ContentError("transition from unknown state \"" + t.from + "\"");
    if (FindState(t.to) < 0) throw ContentError("transition to unknown state \"" + t.to + "\"");
    // "*" gets its own value, -2, so that it stays distinct from -1, which means not linked yet.
    t.fromIndex = t.from == kAnyState ? AnimatorTransition::kFromAnyState : FindState(t.from);
    t.toIndex = FindState(t.to);
    for (AnimatorCondition& c : t.conditions) {
      const int p = FindParameter(c.parameter);
      c.parameterIndex = p;
      if (p < 0) throw ContentError("transition condition on unknown parameter \"" + c.parameter + "\"");
      // The mode has to suit the type: if "Move" defaults to false, a condition {"int": "Move",
      // "equals": 1} has isBool true but a mode that is neither If nor IfNot, so it throws.
      const bool isBool = parameters[size_t(p)].type == AnimatorParameter::Type::Bool;
      if (isBool != IsBoolMode(c.mode))
        throw ContentError("condition does not fit the type of parameter \"" + c.parameter + "\"");
    }
  }
  assert(defaultState >= 0 && size_t(defaultState) < states.size());
}

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

const AnimationClip* AnimatorController::FindClip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return int(i);
  return -1;
}

// --- Hooks ------------------------------------------------------------------------------------------------------

AnimatorStateHooks& AnimatorStateHooks::Global() {
  static AnimatorStateHooks registry;
  return registry;
}

std::unique_ptr<AnimatorStateHook> AnimatorStateHooks::Create(const std::string& name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

// --- Animator ---------------------------------------------------------------------------------------------------

Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other), controller_(other.controller_) {
  // Hooks are per instance and listeners belong to the original's owners: rebuild the one, drop the other.
  Bind();
  // The original's values fit this controller only if it was bound to it; otherwise the defaults
  // that Bind just stored stay.
  if (!other.bound()) return;
  values_ = other.values_;
  transitionInputsChanged_ = true;
  // Taken over directly and not through EnterState, so the copy's new hooks are not called for a
  // state that was entered by the original.
  stateIndex_ = other.stateIndex_;
  state_ = other.state_;
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
  controller_ = std::move(controller);
  Bind();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  SetController(AssetRef<AnimatorController>(std::move(controller)));
}

std::span<const AnimationClip> Animator::animationClips() const {
  if (!controller_) return {};
  return controller_->clips;
}

// Fills values_ and hooks_ in the order of the controller's lists, so one index serves the
// description and the instance. What came from the previous controller is dropped even when the
// new one is null. The default state is not entered here: stateIndex_ of -1 leaves that to
// LateUpdate or GetCurrentAnimatorStateInfo.
void Animator::Rebind() {
  const AnimatorController* c = controller_.get();
  boundTo_ = c;
  values_.clear();
  transitionInputsChanged_ = true;
  hooks_.clear();
  stateIndex_ = -1;
  state_ = AnimatorStateInfo{};
  if (!c) return;
  for (const AnimatorParameter& p : c->parameters) values_.push_back(p.defaultValue);
  for (const AnimatorState& s : c->states) {
    // A state without hooks still gets an empty list, or the lists of later states would sit at
    // the wrong index.
    auto& list = hooks_.emplace_back();
    for (const std::string& name : s.hooks) list.push_back(AnimatorStateHooks::Global().Create(name));
  }
}

int Animator::ParameterIndex(const std::string& name, AnimatorParameter::Type type) const {
  const int i = controller_ ? controller_->FindParameter(name) : -1;
  if (i >= 0 && controller_->parameters[size_t(i)].type == type) return i;
  // insert reports true only for a name not yet in the set, which limits the log to one line. The
  // set is keyed by name alone, so asking for the same missing name as a bool and as an integer
  // logs once, and Rebind does not clear it.
  if (reported_.insert(name).second) {
    const char* kind = type == AnimatorParameter::Type::Bool ? "bool" : "integer";
    Log::Line("ANIMATOR: " + gameObject().Path() + " has no " + kind + " parameter \"" + name + "\"");
  }
  return -1;
}

bool Animator::GetBool(const std::string& name) const {
  const int i = ParameterIndex(name, AnimatorParameter::Type::Bool);
  if (i < 0) return false;
  // A const getter cannot call Bind. While values_ still belongs to another controller, it answers
  // with the default, the value Rebind would store.
  return bound() ? values_[size_t(i)] != 0 : controller_->parameters[size_t(i)].defaultValue != 0;
}

void Animator::SetBool(const std::string& name, bool value) {
  // Binding comes first, because a later Rebind would reset the value to its default.
  Bind();
  const int i = ParameterIndex(name, AnimatorParameter::Type::Bool);
  if (i >= 0) SetValue(i, value ? 1 : 0);
}

int Animator::GetInteger(const std::string& name) const {
  const int i = ParameterIndex(name, AnimatorParameter::Type::Int);
  if (i < 0) return 0;
  return bound() ? values_[size_t(i)] : controller_->parameters[size_t(i)].defaultValue;
}

void Animator::SetInteger(const std::string& name, int value) {
  Bind();
  const int i = ParameterIndex(name, AnimatorParameter::Type::Int);
  if (i >= 0) SetValue(i, value);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  Bind();
  if (layer != -1 && layer != 0) {
    Log::Line("ANIMATOR: " + gameObject().Path() + " has no layer " + std::to_string(layer));
    return;
  }
  const int index = controller_ ? controller_->FindState(stateName) : -1;
  if (index < 0) {
    Log::Line("ANIMATOR: " + gameObject().Path() + " has no state \"" + stateName + "\"");
    return;
  }
  // Skips the transitions and their conditions, and replaces any state entered before, including a
  // default state not yet entered.
  EnterState(index, normalizedTime);
}

const AnimatorStateInfo& Animator::GetCurrentAnimatorStateInfo() {
  Bind();
  EnterDefaultStateIfNone();
  return state_;
}

int Animator::AddStateEnterListener(StateEnterListener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  return nextListenerId_++;
}

void Animator::RemoveStateEnterListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Animator::LateUpdate() {
  Bind();
  if (!controller_) return;
  if (stateIndex_ < 0) {
    EnterDefaultStateIfNone();
    return;  // a state entered this frame starts at its entry time
  }
  // Time moves before the search, so an exit time reached in this frame can fire in this frame.
  Advance(engine().time.deltaTime);
  // The flag forces a first look after each state entry; until that look, nextExitTime_ may still
  // belong to the previous state.
  if (transitionInputsChanged_ || state_.normalizedTime >= nextExitTime_) FireTransition();
}

void Animator::EnterDefaultStateIfNone() {
  if (stateIndex_ < 0 && controller_) EnterState(controller_->defaultState, 0.f);
}

void Animator::EnterState(int index, float normalizedTime) {
  const AnimatorState& s = controller_->states[size_t(index)];
  const AnimationClip* clip = s.clip.empty() ? nullptr : controller_->FindClip(s.clip);
  stateIndex_ = index;
  // The current state decides which transitions apply, so the next LateUpdate has to search again
  // even if no parameter changes.
  transitionInputsChanged_ = true;
  // Without a clip the length is 0, so Advance leaves the time at its entry value.
  state_ = AnimatorStateInfo{s.name, clip ? clip->length : 0.f, clip ? clip->loop : true, normalizedTime};
  // Copies: a hook or listener may play another state or change the listener list.
  const AnimatorStateInfo entered = state_;
  for (auto& hook : hooks_[size_t(index)]) hook->OnStateEnter(*this, entered, 0);
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener(*this, entered);
}

void Animator::Advance(float deltaTime) {
  // Also keeps the division below from dividing by zero.
  if (state_.length <= 0.f) return;
  const float speed = controller_->states[size_t(stateIndex_)].speed;
  // Counts in clip lengths, not seconds: with a length of 2 s, speed 1.5 and a frame of 0.1 s it
  // adds 0.1 * 1.5 / 2 = 0.075.
  state_.normalizedTime += deltaTime * speed / state_.length;
}

void Animator::SetValue(int index, int value) {
  // Writing the same value each frame costs no new search, as only a real change raises the flag.
  if (values_[size_t(index)] == value) return;
  values_[size_t(index)] = value;
  transitionInputsChanged_ = true;
}

// Takes the first transition in list order that starts here, whose conditions hold and whose exit
// time is reached. Those held back only by their exit time leave the earliest such time in
// nextExitTime_: at time 0.4, with waits until 1.0 and 0.8, it becomes 0.8, and LateUpdate does
// not search before then unless an input changes.
void Animator::FireTransition() {
  // Cleared before the loop because EnterState, its hooks and its listeners may raise it again;
  // clearing it afterwards would lose their changes.
  transitionInputsChanged_ = false;
  // Infinity means that nothing is waiting for time, so only a changed input leads to another
  // search.
  nextExitTime_ = std::numeric_limits<float>::infinity();
  for (const AnimatorTransition& t : controller_->transitions) {
    const int to = t.toIndex >= 0 ? t.toIndex : controller_->FindState(t.to);
    int from = t.fromIndex;
    if (from == -1) from = t.from == kAnyState ? AnimatorTransition::kFromAnyState : controller_->FindState(t.from);
    // A "*" transition skips its own target, or it would restart that state on each search while
    // its conditions hold. A transition that names the same state as source and target is allowed
    // and does restart it.
    const bool fromHere = from == AnimatorTransition::kFromAnyState ? to != stateIndex_ : from == stateIndex_;
    if (!fromHere || !ConditionsHold(t)) continue;
    if (t.exitTime >= 0.f && state_.normalizedTime < t.exitTime) {
      nextExitTime_ = std::min(nextExitTime_, t.exitTime);
      continue;
    }
    EnterState(to, 0.f);
    // Stops at once, since a hook or listener may already have changed the state that the rest of
    // the loop would compare with.
    return;
  }
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                     [this](const AnimatorCondition& c) { return Holds(c); });
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  // The lookup by name serves conditions that Validate has not linked.
  const int index =
      condition.parameterIndex >= 0 ? condition.parameterIndex : controller_->FindParameter(condition.parameter);
  const int value = values_[size_t(index)];
  switch (condition.mode) {
    case AnimatorCondition::Mode::If: return value != 0;
    case AnimatorCondition::Mode::IfNot: return value == 0;
    case AnimatorCondition::Mode::Equals: return value == condition.threshold;
    case AnimatorCondition::Mode::NotEqual: return value != condition.threshold;
    case AnimatorCondition::Mode::Greater: return value > condition.threshold;
    case AnimatorCondition::Mode::Less: return value < condition.threshold;
  }
  return false;
}

void RegisterAnimatorTypes() {
  // Exposes the member itself, so the controller can be set without SetController. That is why
  // Awake and the other entry points call Bind.
  ComponentRegistry::Global().Register<Animator>("Animator").Field("controller", &Animator::controller_);
  ComponentRegistry::Global().RegisterAsset<AnimatorController>("AnimatorController", &AnimatorController::FromJson);
}

}  // namespace platform
