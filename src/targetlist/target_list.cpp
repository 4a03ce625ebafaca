/*
 * Creates, deletes, fetches and edits a target list: a count, an id array and a parallel data
 * block of datasize bytes per target, whose elements are touched only through the client's init,
 * free and copy callbacks. Creation stores the record under the host's data key for objectid and
 * dataid, fetch reads it back by the same pair, and deletion removes it before freeing elements
 * and arrays. Adds, removes, replaces and order switches go through the shared array edits and
 * return 1 on success, 0 on a null list or failure.
 */
#include "targetlist/target_list.h"

#include <cstdlib>

#include "binding/data_keys.h"
#include "binding/effect_targets.h"
#include "binding/host_table.h"
#include "targetlist/target_list_arrays.h"

using vantic::TargetEdit;

TargetList *vantic_CreateTargetList(KorrinItem objectid, uint32_t dataid, int32_t fill,
                                    TargetListElementCallback initdata, TargetListElementCallback freedata,
                                    TargetListCopyCallback copydata, uint64_t datasize, void *userdata) {
    int32_t n = 0;
    // Only fill == 1 reads the effect's count, and a negative one counts as empty; with zero
    // targets no arrays are allocated, so targetid and targetdata stay null.
    if (fill == 1) n = vantic::CountEffectTargets(objectid);
    if (n < 0) n = 0;
    TargetList *list = static_cast<TargetList *>(std::calloc(1, sizeof(TargetList)));
    if (!list) {
        vantic::TargetListMessage(0, "Couldn't allocate TargetList");
        return nullptr;
    }
    list->objectid = objectid;
    list->dataid = dataid;
    list->numtargets = n;
    list->initdata = initdata;
    list->freedata = freedata;
    list->copydata = copydata;
    list->datasize = datasize;
    list->userdata = userdata;
    if (n != 0) {
        uint32_t *ids = nullptr;
        void *data = nullptr;
        // Without its arrays the record could not keep its count: nothing is made or attached.
        if (!vantic::AllocateTargetArrays(list, n, &ids, &data)) {
            std::free(list);
            return nullptr;
        }
        list->targetid = ids;
        list->targetdata = data;
    }
    if (fill == 1) {
        vantic::ReadEffectTargets(objectid, n, list->targetid);
        for (int32_t i = 0; i < n; ++i) vantic::InitElement(list, list->targetdata, i, list->targetid[i]);
    }
    // Fetch finds the record only after this store, by the same objectid and dataid.
    FX(fxDataSet)(objectid, vantic::kModuleDataKey, dataid, list);
    return list;
}

int32_t vantic_DeleteTargetList(TargetList *list) {
    if (!list) return 0;
    // The host's entry goes first; then each element is freed through the callback before the
    // blocks themselves.
    FX(fxDataFree)(list->objectid, vantic::kModuleDataKey, list->dataid);
    if (list->targetdata) {
        for (int32_t i = 0; i < list->numtargets; ++i)
            vantic::FreeElement(list, list->targetdata, i, list->targetid ? list->targetid[i] : 0);
        std::free(list->targetdata);
    }
    std::free(list->targetid);
    std::free(list);
    return 1;
}

TargetList *vantic_FetchTargetList(KorrinItem objectid, uint32_t dataid) {
    void *list = FX(fxDataGet)(objectid, vantic::kModuleDataKey, dataid);
    if (!list) vantic::TargetListMessage(objectid, "Couldn't fetch TargetList data!");
    return static_cast<TargetList *>(list);
}

// A linear scan that returns the first match, so a duplicated id is always found at its earlier
// position.
int32_t vantic_FindTargetOrder(const TargetList *list, KorrinItem targetId) {
    if (!list || !list->targetid) return -1;
    for (int32_t i = 0; i < list->numtargets; ++i)
        if (list->targetid[i] == targetId) return i;
    return -1;
}

int32_t vantic_TargetListAddTarget(TargetList *list, KorrinItem targetId) {
    if (!list) return 0;
    return vantic::AppendTarget(list, targetId) == TargetEdit::Done ? 1 : 0;
}

int32_t vantic_TargetListRemoveTarget(TargetList *list, KorrinItem targetId) {
    if (!list) return 0;
    return vantic::RemoveTarget(list, targetId) == TargetEdit::Done ? 1 : 0;
}

int32_t vantic_TargetListReplaceTarget(TargetList *list, KorrinItem newId, KorrinItem oldId) {
    if (!list) return 0;
    // Both edits' arrays are made first: the old target is never lost without its replacement, nor
    // the replacement added beside a target that stays.
    const bool removes = oldId == newId || vantic_FindTargetOrder(list, oldId) >= 0;
    vantic::SpareArrays appended, removed;
    if (!vantic::ReserveArrays(list, list->numtargets + 1, appended) ||
        (removes && !vantic::ReserveArrays(list, list->numtargets, removed))) {
        vantic::ReleaseArrays(appended);
        return 0;
    }
    vantic::AppendTarget(list, newId, &appended);
    if (removes) vantic::RemoveTarget(list, oldId, &removed);
    // RemoveTarget takes the spare arrays over, so this frees something only when they went
    // unused.
    vantic::ReleaseArrays(removed);
    return 1;
}

int32_t vantic_TargetListSwitchTargetOrder(TargetList *list, KorrinItem a, KorrinItem b) {
    if (!list) return 0;
    const int32_t ia = vantic_FindTargetOrder(list, a);
    const int32_t ib = vantic_FindTargetOrder(list, b);
    // Scratch is asked for only when both targets are present and distinct, so an absent or
    // repeated target gets the same message as running out of memory.
    void *scratch = ia >= 0 && ib >= 0 && ia != ib ? vantic::SwapScratch(list) : nullptr;
    if (!scratch) {
        vantic::TargetListMessage(list->objectid, "Couldn't switch TargetList order");
        return 0;
    }
    vantic::SwapTargets(list, ia, ib, scratch);
    std::free(scratch);
    return 1;
}
