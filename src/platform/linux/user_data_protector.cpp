/*
 * The keyring comes first and the key file second, and both are constructed before protector_,
 * which keeps pointers to them.
 */
#include "platform/linux/user_data_protector.h"

namespace nimbix {

UserDataProtector::UserDataProtector(const std::string& loginName, const std::string& keyFilePath)
    : keyring_(loginName), keyFile_(keyFilePath), protector_({&keyring_, &keyFile_}) {}

}  // namespace nimbix
