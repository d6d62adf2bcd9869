#include "gui/kag_parameter.h"

#include <cstring>

#include "engine/report.h"
#include "gui/choice_storage.h"

std::vector<std::unique_ptr<KagParameter>> gKagParameters;

KagParameter* KagFindParameter(const char* name)
{
    if (!name) return nullptr;
    for (auto& record : gKagParameters)
        if (record->binding && record->binding->name && std::strcmp(record->binding->name, name) == 0)
            return record.get();
    return nullptr;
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
    if (!record || !record->binding || record->binding->type != kKaChoice || !record->binding->storage) return 0;
    return static_cast<const ChoiceStorage*>(record->binding->storage)->value;
}

void KagRefreshAllControls()
{
    // Controls live in windows; with none created there is nothing to show.
}

void KagOpenWindowByName(const char*)
{
    // Opening a window needs the window layer; until it exists only the
    // refresh that precedes it happens.
    KagRefreshAllControls();
}

void KagRunMenuCommand(const char* location)
{
    KagParameter* record = KagFirstRecordOfWindow(location);
    if (!record) {
        ShowFatalMsg(340, {location ? location : ""});
        return;
    }
    if (record->binding && record->binding->type == kKaMenuCommand && record->binding->handler) {
        record->binding->handler(nullptr);
        KagRefreshAllControls();
        return;
    }
    KagOpenWindowByName(location);
}

int KagCloseCommand()
{
    // Only a window can be closed, and none exists until the window layer makes one.
    return 0;
}

void KagCloseRecordWindow(KagParameter*) {}

int SetNamedWindowTitle(KagParameter*, const char*)
{
    // No record has a window until the window layer makes one.
    return 0;
}
