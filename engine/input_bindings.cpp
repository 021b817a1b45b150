// The controls file: which keys, pad buttons, on-screen buttons and pad axes work which
// action and axis. Every field is checked; a refusal names the file, the entry and what
// was expected.
#include <algorithm>
#include <set>

#include "platform/input.h"
#include "platform/json.h"

namespace cp {

namespace {

using nlohmann::json;

// A missing optional field gives an empty list, the same as one written as []. With required set,
// the field must be there but may still be empty.
std::vector<std::string> Strings(const json& parent, const char* field, const std::string& where, bool required) {
  std::vector<std::string> out;
  auto it = parent.find(field);
  if (it == parent.end()) {
    if (required) throw InputBindingsError(where + ": needs \"" + field + "\"");
    return out;
  }
  if (!it->is_array()) throw InputBindingsError(where + ": \"" + field + "\" must be a list of names, not " + JsonFound(*it));
  for (const json& v : *it) {
    if (!v.is_string())
      throw InputBindingsError(where + ": \"" + field + "\" must be a list of names, not one holding " + JsonFound(v));
    out.push_back(v.get<std::string>());
  }
  return out;
}

// An empty string in the file is refused, so an empty result can only mean that an optional field
// is absent.
std::string Text(const json& parent, const char* field, const std::string& where, bool required) {
  auto it = parent.find(field);
  if (it == parent.end()) {
    if (required) throw InputBindingsError(where + ": needs \"" + field + "\"");
    return {};
  }
  if (!it->is_string() || it->get<std::string>().empty())
    throw InputBindingsError(where + ": \"" + field + "\" must be a name, not " + JsonFound(*it));
  return it->get<std::string>();
}

// Refusing unknown fields turns a misspelt optional one into an error; otherwise it would quietly
// count as left out.
void OnlyFields(const json& o, std::initializer_list<const char*> known, const std::string& where) {
  for (auto it = o.begin(); it != o.end(); ++it)
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
      throw InputBindingsError(where + ": unknown field \"" + it.key() + "\"");
}

// Turns names into keys, keeping their order. A name must belong to the asked side, so "PadA" is
// refused in a keyboard list and "Space" in a pad list, with the same message as an unknown name.
std::vector<Key> Keys(const std::vector<std::string>& names, bool pad, const std::string& where, const char* field) {
  std::vector<Key> out;
  for (const std::string& n : names) {
    Key k = KeyByName(n);
    if (k == Key::Count || IsPadKey(k) != pad)
      throw InputBindingsError(where + ": \"" + field + "\" names \"" + n + "\", which is no " +
                               (pad ? "gamepad button" : "keyboard key"));
    if (std::find(out.begin(), out.end(), k) != out.end())
      throw InputBindingsError(where + ": \"" + field + "\" names \"" + n + "\" twice");
    out.push_back(k);
  }
  return out;
}

}  // namespace

// Returns null for an unknown name. The pointer leads into the actions list, so it must not be
// kept once that list grows or is replaced.
const InputAction* InputBindings::Find(std::string_view action) const {
  for (const InputAction& a : actions)
    if (a.name == action) return &a;
  return nullptr;
}

InputAction* InputBindings::Find(std::string_view action) {
  for (InputAction& a : actions)
    if (a.name == action) return &a;
  return nullptr;
}

// Reads the actions first, then the axes that refer to them, and throws at the first fault, so a
// caller never receives half a set of bindings.
InputBindings InputBindings::Parse(const std::string& text, const std::string& file) {
  json doc;
  try {
    doc = ParseJson(text);
  } catch (const JsonError& e) {
    // Rethrown as the bindings' own error type with the file's name in front, so callers have one
    // kind of error to catch.
    throw InputBindingsError(file + ": " + e.what());
  }
  if (!doc.is_object()) throw InputBindingsError(file + ": expected an object with \"eylemler\" and \"eksenler\"");
  OnlyFields(doc, {"eylemler", "eksenler"}, file);
  InputBindings b;
  auto list = doc.find("eylemler");
  if (list == doc.end() || !list->is_array()) throw InputBindingsError(file + ": \"eylemler\" must be a list of actions");
  std::set<std::string> names;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& o = (*list)[i];
    // Entries are counted from 1 in messages. The name is added to the text as soon as it is
    // known, so later errors show both.
    std::string where = file + ": action " + std::to_string(i + 1);
    if (!o.is_object()) throw InputBindingsError(where + ": expected an object, not " + JsonFound(o));
    OnlyFields(o, {"ad", "yazi", "klavye", "pad", "ekran", "sabit"}, where);
    InputAction a;
    a.name = Text(o, "ad", where, true);
    where += " (\"" + a.name + "\")";
    // Names must be unique because Find returns the first match; a second action of that name
    // could not be reached.
    if (!names.insert(a.name).second) throw InputBindingsError(where + ": a second action of that name");
    a.textKey = Text(o, "yazi", where, false);
    a.keys = Keys(Strings(o, "klavye", where, true), false, where, "klavye");
    a.padButtons = Keys(Strings(o, "pad", where, true), true, where, "pad");
    a.buttons = Strings(o, "ekran", where, false);
    if (auto s = o.find("sabit"); s != o.end()) {
      if (!s->is_boolean()) throw InputBindingsError(where + ": \"sabit\" must be true or false");
      // The file says what is fixed, the struct what may be rebound, hence the negation. Without
      // the field, the struct's default stands.
      a.rebindable = !s->get<bool>();
    }
    if (a.rebindable && a.textKey.empty())
      throw InputBindingsError(where + ": an action the player may rebind needs \"yazi\", its caption's key");
    b.actions.push_back(std::move(a));
  }
  // Checked after the whole list is read, since the action may stand anywhere in it.
  if (!b.Find(kActionBack)) throw InputBindingsError(file + ": no action \"" + kActionBack + "\" (the back key)");
  // Two rebindable actions sharing a key would both fire; a rebind never makes that, so
  // the defaults do not either.
  for (std::size_t i = 0; i < b.actions.size(); ++i)
    for (std::size_t j = i + 1; j < b.actions.size(); ++j) {
      const InputAction &x = b.actions[i], &y = b.actions[j];
      // A fixed action may share a key with another; the clash test is for pairs that are both
      // rebindable, the same exception that Input::Rebind makes.
      if (!x.rebindable || !y.rebindable) continue;
      for (const auto* list2 : {&x.keys, &x.padButtons})
        for (Key k : *list2)
          if (std::find(y.keys.begin(), y.keys.end(), k) != y.keys.end() ||
              std::find(y.padButtons.begin(), y.padButtons.end(), k) != y.padButtons.end())
            throw InputBindingsError(file + ": \"" + KeyName(k) + "\" works both \"" + x.name + "\" and \"" + y.name +
                                     "\"");
    }
  auto axes = doc.find("eksenler");
  if (axes == doc.end() || !axes->is_array()) throw InputBindingsError(file + ": \"eksenler\" must be a list of axes");
  for (std::size_t i = 0; i < axes->size(); ++i) {
    const json& o = (*axes)[i];
    std::string where = file + ": axis " + std::to_string(i + 1);
    if (!o.is_object()) throw InputBindingsError(where + ": expected an object, not " + JsonFound(o));
    OnlyFields(o, {"ad", "eksi", "arti", "pad"}, where);
    InputAxisBinding a;
    a.name = Text(o, "ad", where, true);
    where += " (\"" + a.name + "\")";
    // The negative action is optional: without it the keys can push the axis from 0 to 1 only.
    a.negative = Text(o, "eksi", where, false);
    a.positive = Text(o, "arti", where, true);
    // Input looks actions up by name at run time and treats an unknown one as not held, so a
    // misspelling has to be caught here.
    for (const std::string* act : {&a.negative, &a.positive})
      if (!act->empty() && !b.Find(*act)) throw InputBindingsError(where + ": no action \"" + *act + "\"");
    for (const std::string& n : Strings(o, "pad", where, false)) {
      InputAxisBinding::Pad p;
      std::string_view name = n;
      // A leading minus reverses the axis: "-PadLeftY" becomes PadLeftY with sign -1. A lone "-"
      // leaves an empty name, which matches no axis and is refused below.
      if (!name.empty() && name.front() == '-') p.sign = -1.f, name.remove_prefix(1);
      p.axis = PadAxisByName(name);
      if (p.axis == PadAxis::Count)
        throw InputBindingsError(where + ": \"pad\" names \"" + n + "\", which is no gamepad stick or trigger");
      a.pad.push_back(p);
    }
    // Axis names, unlike action names, may repeat: Input then adds up the pad parts of all entries
    // but takes the keys from the first.
    b.axes.push_back(std::move(a));
  }
  return b;
}

}  // namespace cp
