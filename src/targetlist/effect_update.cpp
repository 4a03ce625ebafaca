// Keeping a target list in step with its effect: drop, append, then reorder.
#include <cstdlib>
#include <new>
#include <vector>

#include "binding/effect_targets.h"
#include "targetlist/target_list.h"
#include "targetlist/target_list_arrays.h"

namespace {

// The effect's n targets in a scratch array, or null (after the message) when it cannot be had.
uint32_t *EffectTargets(const TargetList *list, int32_t n, const char *failure) {
    uint32_t *targets = n > 0 ? static_cast<uint32_t *>(std::malloc(static_cast<size_t>(n) * sizeof(uint32_t)))
                              : nullptr;
    if (!targets) {
        vantic::TargetListMessage(list->objectid, failure);
        return nullptr;
    }
    vantic::ReadEffectTargets(list->objectid, n, targets);
    return targets;
}

bool Contains(const uint32_t *ids, int32_t n, uint32_t id) {
    for (int32_t i = 0; i < n; ++i)
        if (ids[i] == id) return true;
    return false;
}

// The effect's order, taken by a selection pass: position i takes the effect's target i from where
// it sits further on. Needs the list to hold exactly the effect's n targets.
void TakeEffectOrder(TargetList *list, const uint32_t *effect, int32_t n, void *scratch) {
    for (int32_t i = 0; i < n && i < list->numtargets; ++i) {
        if (list->targetid[i] == effect[i]) continue;
        for (int32_t j = i; j < list->numtargets; ++j) {
            if (list->targetid[j] == effect[i]) {
                vantic::SwapTargets(list, i, j, scratch);
                break;
            }
        }
    }
}

// Everything an update needs, made before it changes anything: the arrays of each removal and each
// addition in turn, and the scratch block of the reordering.
struct UpdatePlan {
    std::vector<vantic::SpareArrays> removals, additions;
    void *scratch = nullptr;
    ~UpdatePlan() {
        for (vantic::SpareArrays &a : removals) vantic::ReleaseArrays(a);
        for (vantic::SpareArrays &a : additions) vantic::ReleaseArrays(a);
        std::free(scratch);
    }
};

// False when out of memory (after the message).
bool MakePlan(const TargetList *list, const uint32_t *effect, int32_t n, UpdatePlan &plan) {
    int32_t removals = 0;
    for (int32_t i = 0; i < list->numtargets; ++i) removals += Contains(effect, n, list->targetid[i]) ? 0 : 1;
    std::vector<uint32_t> added;
    for (int32_t k = 0; k < n; ++k)
        if (vantic_FindTargetOrder(list, effect[k]) < 0 && !Contains(added.data(), static_cast<int32_t>(added.size()), effect[k]))
            added.push_back(effect[k]);
    const int32_t additions = static_cast<int32_t>(added.size());
    plan.removals.resize(static_cast<size_t>(removals));
    plan.additions.resize(static_cast<size_t>(additions));
    int32_t count = list->numtargets;
    for (vantic::SpareArrays &a : plan.removals)
        if (!vantic::ReserveArrays(list, --count, a)) return false;
    for (vantic::SpareArrays &a : plan.additions)
        if (!vantic::ReserveArrays(list, ++count, a)) return false;
    if (count == n && n > 0) {
        plan.scratch = vantic::SwapScratch(list);
        if (!plan.scratch) {
            vantic::TargetListMessage(list->objectid, "Couldn't switch TargetList order");
            return false;
        }
    }
    return true;
}

}  // namespace

int32_t vantic_TargetListEffectUpdate(TargetList *list) {
    if (!list) return 0;
    const int32_t n = vantic::CountEffectTargets(list->objectid);
    // Contract: the failure text clients see.
    uint32_t *effect = EffectTargets(list, n, "Couldn't fxTargetListEffectUpdate()");
    if (!effect) return 0;  // no targets: the list is left as it is, not emptied
    UpdatePlan plan;
    int32_t result = 0;
    try {
        result = MakePlan(list, effect, n, plan) ? 1 : 0;
    } catch (const std::bad_alloc &) {
        vantic::TargetListMessage(list->objectid, "Couldn't fxTargetListEffectUpdate()");
    }
    if (result) {
        size_t removal = 0, addition = 0;
        for (int32_t i = 0; i < list->numtargets;) {
            if (Contains(effect, n, list->targetid[i]))
                ++i;
            else
                vantic::RemoveTarget(list, list->targetid[i], &plan.removals[removal++]);
        }
        for (int32_t k = 0; k < n; ++k)
            if (vantic_FindTargetOrder(list, effect[k]) < 0)
                vantic::AppendTarget(list, effect[k], &plan.additions[addition++]);
        if (list->numtargets == n && n > 0) {
            TakeEffectOrder(list, effect, n, plan.scratch);
        } else {
            // Contract: clients and logs know this failure by the routine's historical name.
            vantic::TargetListMessage(list->objectid, "Couldn't fxTargetListEffectOrder()");
        }
    }
    std::free(effect);
    return result;
}
