// The fault lists of the runtime (KORZEL_FAIL), the BLAS (VANTOR_FAIL) and
// system management (KORSMI_FAIL): the whole input is one list, read by
// each library's own plan.
//
// Rejected: the reason of the first bad entry, in its documented words, and
// the plan in force is kept. Accepted: one entry per comma-separated item, of
// a documented operation and a call from 1 to 2^64 - 1 (default 1); the plan
// fails exactly those calls, and printed back as operation@n the list reads
// the same.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fault_list/fault_list.hpp>

#include "config.hpp"
#include "faults.h"
#include "fuzz_support.hpp"
#include "library_state.hpp"

namespace {

using velmosa_fuzz::require;

// The operations each library documents, with the counter each one uses.
const std::map<std::string, zel_runtime::Operation> kRuntimeOperations = {
    {"zelGetDevice", zel_runtime::Operation::GetDevice},
    {"zelGetDeviceProperties", zel_runtime::Operation::GetDeviceProperties},
    {"zelGetDevicePropertiesR0600", zel_runtime::Operation::GetDeviceProperties},
    {"zelMalloc", zel_runtime::Operation::Malloc},
    {"zelFree", zel_runtime::Operation::Free},
    {"zelEventCreate", zel_runtime::Operation::EventCreate},
    {"zelEventDestroy", zel_runtime::Operation::EventDestroy},
    {"zelEventRecord", zel_runtime::Operation::EventRecord},
    {"zelEventSynchronize", zel_runtime::Operation::EventSynchronize},
    {"zelEventElapsedTime", zel_runtime::Operation::EventElapsedTime},
    {"zelLaunchKernel", zel_runtime::Operation::LaunchKernel},
    {"zelExtLaunchKernel", zel_runtime::Operation::ExtLaunchKernel},
    {"zelGetLastError", zel_runtime::Operation::GetLastError},
    {"__zelPushCallConfiguration", zel_runtime::Operation::PushCallConfiguration},
    {"__zelPopCallConfiguration", zel_runtime::Operation::PopCallConfiguration},
};
// vantor_destroy_handle is counted but cannot be made to fail.
const std::map<std::string, vantor_impl::Operation> kBlasOperations = {
    {"vantor_create_handle", vantor_impl::Operation::CreateHandle},
    {"vantor_gemm_ex", vantor_impl::Operation::GemmEx},
};
// A set of names is enough here: checkSmiList compares the configuration's faults by operation
// name, so no counter is attached as in the two maps above.
const std::set<std::string> kSmiOperations = {
    "korsmi_init",          "korsmi_shut_down",          "korsmi_get_socket_handles",
    "korsmi_get_processor_handles", "korsmi_get_gpu_device_bdf", "korsmi_get_clk_freq",
};

using Entries = std::vector<std::pair<std::string, uint64_t>>;

// The documented list syntax, item by item: the entries, or the reason for
// the first bad item.
template <typename Known>
bool documentedList(const std::string& spec, const Known& known, Entries* entries,
                    std::string* reason) {
    // An empty list is valid and has no entries. Without this return, split would yield one empty
    // part and the list would be refused as "empty entry".
    if (spec.empty()) return true;
    for (const std::string& item : velmosa_fuzz::split(spec, ',')) {
        // Stray commas end up here: "korsmi_init," splits into "korsmi_init" and "", and the
        // second part is refused. Entries of the items before a bad one stay in `entries`, so
        // callers use them only after a true result.
        if (item.empty()) {
            *reason = "empty entry";
            return false;
        }
        // Cut at the first '@': "zelFree@2@3" gives the name "zelFree" and the number "2@3", which
        // then fails as a bad call number. With no '@', substr takes the whole item as the name.
        const size_t at = item.find('@');
        const std::string name = item.substr(0, at);
        // The name is judged before the number, so an item wrong in both, such as "nothing@0", is
        // reported as an unknown operation. The order matters because the reason is compared word
        // for word.
        if (known.count(name) == 0) {
            *reason = "unknown operation '" + name + "'";
            return false;
        }
        uint64_t call = 1;
        if (at != std::string::npos) {
            // Nothing after the '@' is a bad number as well. Leading zeros are accepted, so
            // "zelFree@007" means call 7, while 18446744073709551616 is one past the limit and
            // refused.
            const auto number = velmosa_fuzz::documentedDecimal(item.substr(at + 1), UINT64_MAX);
            if (!number || *number == 0) {
                *reason = "bad call number in '" + item + "', expected operation[@n] with n >= 1";
                return false;
            }
            call = *number;
        }
        // Order and duplicates are kept: "zelFree,zelFree@1" gives two equal entries, and the
        // shared parser is expected to return both.
        entries->emplace_back(name, call);
    }
    return true;
}

// Writes the call number even where the input left it out, so "zelFree" comes back as "zelFree@1".
// No entries give an empty string, which again reads as a valid empty list.
std::string printed(const Entries& entries) {
    std::string spec;
    for (const auto& [name, call] : entries) {
        spec += (spec.empty() ? "" : ",") + name + "@" + std::to_string(call);
    }
    return spec;
}

// Turns the parser's entries into pairs, so that == compares names, calls, order and number of
// entries in one step.
Entries entriesOf(const std::vector<fault_list::Entry>& parsed) {
    Entries entries;
    for (const fault_list::Entry& entry : parsed) entries.emplace_back(entry.operation, entry.call);
    return entries;
}

// The parser shared by the three libraries, with one library's names: the
// documented outcome, and the same list once printed.
template <typename Known>
void checkSharedParser(const std::string& spec, const Known& known, bool valid,
                       const std::string& reason, const Entries& expected) {
    const auto isKnown = [&known](const std::string& name) { return known.count(name) != 0; };
    // The output starts with an entry that no list can produce, since "sentinel" is not a known
    // name. After a rejection it must still be there alone; after an acceptance it must be gone,
    // which shows that the parser replaces the entries and does not append to them.
    const std::vector<fault_list::Entry> sentinel = {{"sentinel", 42}};
    std::vector<fault_list::Entry> parsed = sentinel;
    std::string error;
    const bool accepted = fault_list::parse(spec, isKnown, &parsed, &error);
    require(accepted == valid, accepted ? "accepted, documented as '" + reason + "'"
                                        : "rejected a documented list: " + error);
    if (!accepted) {
        require(error == reason, "reason '" + error + "', documented '" + reason + "'");
        require(entriesOf(parsed) == entriesOf(sentinel), "a rejected list changed the entries");
        return;
    }
    require(entriesOf(parsed) == expected, "entries differ from the documented items");
    std::vector<fault_list::Entry> again;
    require(fault_list::parse(printed(expected), isKnown, &again, &error) &&
                entriesOf(again) == expected,
            "the printed list '" + printed(expected) + "' reads differently");
}

// The calls of each counter a plan is to fail, those up to `calls` only.
template <typename Op, typename Names>
std::map<Op, std::set<uint64_t>> failingCalls(const Entries& entries, const Names& names,
                                              uint64_t calls) {
    // Entries past `calls` are dropped because checkPlanFails never counts that far. Names sharing
    // a counter merge: "zelGetDeviceProperties@1,zelGetDevicePropertiesR0600@2" gives calls 1 and
    // 2 of GetDeviceProperties. `names.at` cannot throw as long as the entries come from
    // documentedList with the same names.
    std::map<Op, std::set<uint64_t>> failing;
    for (const auto& [name, call] : entries) {
        if (call <= calls) failing[names.at(name)].insert(call);
    }
    return failing;
}

// Counts the first `calls` calls of every operation and checks that the
// plan fails exactly the expected ones.
template <typename Op, typename Plan>
void checkPlanFails(Plan& plan, const std::map<Op, std::set<uint64_t>>& failing, uint64_t calls,
                    const char* what) {
    // Walks the whole enumeration, not just the listed operations, so a plan that fails an
    // operation nobody named is caught too. This relies on the enumerators running from 0 with
    // Count last.
    for (size_t i = 0; i < size_t(Op::Count); ++i) {
        const Op op = Op(i);
        const auto listed = failing.find(op);
        for (uint64_t call = 1; call <= calls; ++call) {
            const bool expected = listed != failing.end() && listed->second.count(call) != 0;
            // countCall advances the plan's counter, so it runs exactly once per step and the plan
            // must arrive with nothing counted yet; otherwise `call` and the plan's own number
            // would drift apart.
            if (plan.countCall(op) != expected) {
                velmosa_fuzz::violated(std::string(what) + ": call " + std::to_string(call) +
                                       " of operation " + std::to_string(i) + " fails wrongly");
            }
        }
    }
}

// Must be no less than the highest call in the earlier lists below, which is 5. Entries past 12
// are still compared as parsed entries in checkSharedParser, but their failing is not exercised.
constexpr uint64_t kCountedCalls = 12;

// Derives the documented outcome once, then holds both the shared parser and the library's own
// plan to it. `Op` and `Plan` are named by the caller because no parameter lets them be deduced.
template <typename Op, typename Plan, typename Names>
void checkLibraryPlan(const std::string& spec, const Names& names, const std::string& earlier,
                      const char* what) {
    Entries expected;
    std::string reason;
    const bool valid = documentedList(spec, names, &expected, &reason);
    checkSharedParser(spec, names, valid, reason, expected);

    // The plan first takes a known good list, so that both outcomes can be observed: a rejected
    // `spec` must leave these faults in force, and an accepted one must replace them. After
    // "zelFree@3", for example, call 2 of zelFree must no longer fail.
    Plan plan;
    Entries earlierEntries;
    std::string unused;
    require(plan.parse(earlier, &unused) && documentedList(earlier, names, &earlierEntries, &unused),
            "the earlier plan is not accepted");
    std::string error;
    const bool accepted = plan.parse(spec, &error);
    require(accepted == valid, std::string(what) + (accepted ? ": accepted a bad list" : ": rejected a good list"));
    if (!accepted) {
        require(error == reason, std::string(what) + ": reason '" + error + "'");
        // No call has been counted on this plan so far, so its first counted call is number 1 and
        // the earlier list's numbers apply unshifted.
        checkPlanFails(plan, failingCalls<Op>(earlierEntries, names, kCountedCalls), kCountedCalls,
                       what);
        return;
    }
    checkPlanFails(plan, failingCalls<Op>(expected, names, kCountedCalls), kCountedCalls, what);
}

void checkSmiList(const std::string& spec) {
    Entries expected;
    std::string reason;
    const bool valid = documentedList(spec, kSmiOperations, &expected, &reason);
    checkSharedParser(spec, kSmiOperations, valid, reason, expected);

    // These values mark a configuration already in force. A rejection must leave both alone, while
    // an acceptance must give one socket, not 5, and drop the old korsmi_init fault: the result is
    // expected not to build on what was passed in.
    korsmi_impl::Config config;
    config.sockets = 5;
    config.faults["korsmi_init"] = {3};
    std::string error;
    const bool accepted = korsmi_impl::parseConfig({{"KORSMI_FAIL", spec}}, &config, &error);
    // An empty value counts as unset.
    require(accepted == valid, accepted ? "KORSMI_FAIL: accepted a bad list" : "KORSMI_FAIL: rejected a good list");
    if (!accepted) {
        // The reason from documentedList appears inside a longer message that also quotes the list
        // verbatim.
        require(error == "kor_smi: malformed KORSMI_FAIL value '" + spec +
                             "': expected a comma-separated list of operation[@n] with n >= 1 (" +
                             reason + ")",
                "KORSMI_FAIL: message '" + error + "'");
        // The size is tested before the lookup because operator[] would itself add a missing
        // entry.
        require(config.sockets == 5 && config.faults.size() == 1 && config.faults["korsmi_init"] == std::set<uint64_t>{3},
                "KORSMI_FAIL: a rejected list changed the configuration");
        return;
    }
    // No call limit is needed here, as the sets are compared directly and no calls are counted.
    // Repeated entries collapse into one.
    std::map<std::string, std::set<uint64_t>> failing;
    for (const auto& [name, call] : expected) failing[name].insert(call);
    require(config.faults == failing && config.sockets == 1,
            "KORSMI_FAIL: the configuration holds other faults than the list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (velmosa_fuzz::hasNul(data, size)) return 0;
    const std::string spec(reinterpret_cast<const char*>(data), size);
    // Each library reads the same input against its own names, so a list is usually good for one
    // at most: "vantor_gemm_ex@3" is valid for the BLAS and an unknown operation for the other
    // two.
    checkLibraryPlan<zel_runtime::Operation, zel_runtime::FaultPlan>(spec, kRuntimeOperations,
                                                                       "zelFree@2,zelMalloc@5",
                                                                       "KORZEL_FAIL");
    checkLibraryPlan<vantor_impl::Operation, vantor_impl::FaultPlan>(spec, kBlasOperations,
                                                                       "vantor_gemm_ex@2",
                                                                       "VANTOR_FAIL");
    checkSmiList(spec);
    return 0;
}
