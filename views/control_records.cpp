/*
 * Keeps the control records in one ordered vector and answers lookups by a linear scan or by
 * index. Control ids are derived from a record's place in that vector, so the code here only
 * appends records or drops them all together. Because unique_ptr holds them, growth of the vector
 * leaves pointers handed out earlier valid until KagFreeAllParameters.
 */
#include "views/control_records.h"

#include <cstring>

#include "engine/core/choice_storage.h"

std::vector<std::unique_ptr<KagParameter>> gKagParameters;
KagParameter* gLastClickedRecord = nullptr;

KagParameter* KagFindParameter(const char* name)
{
    if (!name) return nullptr;
    for (auto& record : gKagParameters)
        if (record->binding && record->binding->name && std::strcmp(record->binding->name, name) == 0)
            return record.get();
    return nullptr;
}

std::vector<KagParameter*> KagRecordsNamed(const char* name)
{
    std::vector<KagParameter*> named;
    if (!name) return named;
    for (auto& record : gKagParameters)
        if (record->binding && record->binding->name && std::strcmp(record->binding->name, name) == 0)
            named.push_back(record.get());
    return named;
}

KagParameter* KagiAllocKagParameter()
{
    gKagParameters.push_back(std::make_unique<KagParameter>());
    return gKagParameters.back().get();
}

void KagFreeAllParameters() { gKagParameters.clear(); }

int KagControlId(const KagParameter* record)
{
    for (std::size_t i = 0; i < gKagParameters.size(); ++i)
        if (gKagParameters[i].get() == record) return static_cast<int>(i) + 3;
    return 0;
}

KagParameter* KagParameterById(int id)
{
    // Index 0 has id 3. With two records, ids 3 and 4 resolve; id 2 gives index -1 and id 5 gives
    // index 2, and both return null.
    const long index = static_cast<long>(id) - 3;
    if (index < 0 || index >= static_cast<long>(gKagParameters.size())) return nullptr;
    return gKagParameters[static_cast<std::size_t>(index)].get();
}

KagParameter* KagFirstRecordOfWindow(const char* location)
{
    if (!location) return nullptr;
    for (auto& record : gKagParameters)
        if (record->location == location) return record.get();
    return nullptr;
}

int KagGetOptionIndex(const KagParameter* record)
{
    // The storage is untyped, so the kKaChoice check has to come before the cast below.
    if (!record || !record->binding || record->binding->type != kKaChoice || !record->binding->storage) return 0;
    return static_cast<const ChoiceStorage*>(record->binding->storage)->value;
}
