// The server's request bodies: whatever a client sends, the checks never throw, and a
// body they accept holds every required field with its type and within its bounds, so
// that the handlers may read it without a further check. Display names and bearer
// tokens come from the same clients and are tried on the same bytes.
#include <cmath>

#include "fuzz/fuzz_destek.h"
#include "server/Names.h"
#include "server/Schema.h"
#include "server/Tokens.h"

namespace {

void Tut(const nlohmann::json& j, const std::vector<cps::FieldRule>& rules) {
  using T = cps::FieldRule::Type;
  for (const cps::FieldRule& r : rules) {
    auto it = j.find(r.name);
    if (it == j.end()) {
      if (r.required) fuzz::Bozuk("accepted without \"" + r.name + "\"");
      continue;
    }
    switch (r.type) {
      case T::Integer:
        if (!it->is_number_integer() || it->get<double>() < r.min || it->get<double>() > r.max)
          fuzz::Bozuk("accepted a bad whole number in \"" + r.name + "\"");
        (void)it->get<int>();
        break;
      case T::Number:
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < r.min ||
            it->get<double>() > r.max)
          fuzz::Bozuk("accepted a bad number in \"" + r.name + "\"");
        break;
      case T::String:
        if (!it->is_string() || it->get_ref<const std::string&>().size() > r.max)
          fuzz::Bozuk("accepted a bad string in \"" + r.name + "\"");
        break;
      case T::Boolean:
        if (!it->is_boolean()) fuzz::Bozuk("accepted a bad flag in \"" + r.name + "\"");
        break;
      case T::Object:
        if (!it->is_object() || it->size() > r.maxMembers) fuzz::Bozuk("accepted a bad object in \"" + r.name + "\"");
        // The server stores it as text and hands it back: it must dump.
        (void)it->dump();
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Metin(data, size);
  for (const auto* rules : {&cps::SubmitBody(), &cps::SaveBody(), &cps::NameBody()}) {
    std::string why;
    auto j = cps::CheckBody(text, *rules, why);
    if (j) Tut(*j, *rules);
    else if (why.empty()) fuzz::Bozuk("refused without a reason");
  }
  const cps::NameCheck n = cps::CheckDisplayName(text);
  if (n.ok != n.reason.empty()) fuzz::Bozuk("a name check with both or neither of a verdict and a reason");
  if (n.ok && (n.key.size() < 3 || n.key.size() > text.size())) fuzz::Bozuk("a name key longer than the name");
  if (auto c = cps::ParseCredential(text))
    if (c->accountId.size() != 2 * cps::kAccountIdBytes || c->secret.size() != 2 * cps::kSecretBytes)
      fuzz::Bozuk("a token of the wrong shape was taken");
  return 0;
}
