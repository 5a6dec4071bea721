// The account dialog: title "Gmail Notifier & Autofill Login", "&E-mail" and a masked
// "&Password:", OK and Cancel.
#pragma once

#include <string>

namespace nimbix {

class AccountDialog {
  public:
    virtual ~AccountDialog() = default;
    // Shows the two values for editing; true on OK with the edited values written back, false
    // on Cancel with the values unchanged.
    virtual bool Edit(std::string& email, std::string& password) = 0;
};

}  // namespace nimbix
