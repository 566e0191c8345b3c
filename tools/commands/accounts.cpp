// SPDX-License-Identifier: Apache-2.0
#include "tools/commands/accounts.h"

namespace spdxkit::tools {

// Writes license accounts, explanations and extraction results as JSON through the caller's
// JsonWriter. WriteExplanation nests WriteAccounts under "how". Missing values are written as
// null, so the keys are the same whether the operation succeeded or failed.
void WriteAccounts(JsonWriter& json, const std::vector<Account>& accounts) {
  json.BeginArray();
  for (const Account& account : accounts) {
    json.BeginObject().Key("license").String(account.License).Key("rule").String(RuleName(account.How));
    json.Key("detail");
    account.Detail.empty() ? json.Null() : json.String(account.Detail);
    json.Key("offset").Number(account.Offset).Key("length").Number(account.Length).EndObject();
  }
  json.EndArray();
}

// On success "render" and "how" hold values and "error" is null; on failure it is the other way
// round.
void WriteExplanation(JsonWriter& json, const Result<Explanation>& explanation) {
  json.BeginObject().Key("ok").Bool(explanation.has_value()).Key("render");
  explanation ? json.String(explanation->Expression) : json.Null();
  json.Key("error");
  explanation ? json.Null() : json.String(explanation.error().Message());
  json.Key("how");
  if (explanation) {
    WriteAccounts(json, explanation->Licenses);
  } else {
    json.Null();
  }
  json.EndObject();
}

void WriteLicensesAndError(JsonWriter& json, const Result<std::vector<std::string>>& licenses) {
  json.Key("licenses");
  // A successful result without licenses gives [], which readers can tell from the null of a
  // failure.
  if (licenses) {
    json.BeginArray();
    for (const std::string& license : *licenses) json.String(license);
    json.EndArray();
  } else {
    json.Null();
  }
  json.Key("error");
  licenses ? json.Null() : json.String(licenses.error().Message());
}

}  // namespace spdxkit::tools
