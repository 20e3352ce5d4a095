/*
 * Builds the exception and keeps a UTF-8 copy of its message for what().
 */
#include "common/Errors.h"

#include "common/TextConvert.h"

EKavrelError::EKavrelError(std::wstring AMessage)
    : FMessage(std::move(AMessage)), FNarrow(WideToUtf8(FMessage)) {}
