#!/usr/bin/env bash
# Runs the stress loops of the tests at the full size of the figures the issues quote (the test command runs
# them smaller, in seconds), several times each: processes that take the lock files while the start-up clean-up
# runs, recordings while Profiles locks, unlocks, renames and deletes their profile, and a headless run whose
# profile Profiles changes while the password is asked. Each test prints what it counted; the script fails at
# the end, naming what failed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVRA_BUILD_DIR:-$here/build}
export OVRA_BUILD_DIR=$build OVRA_STRESS=full
runs=${OVRA_STRESS_RUNS:-5}
failed=()
stress() { # test program below the build folder, gtest filter
    for ((i = 1; i <= runs; i++)); do
        echo "== $(basename "$1") $2, run $i of $runs"
        "$build/$1" --gtest_filter="$2" --gtest_brief=1 || failed+=("$(basename "$1") $2 (run $i)")
    done
}
stress tests/platform/fs/FilesTest 'FileLock.TheCleanUpOfLeftLockFilesNeverFreesAHeldLock'
stress tests/engine/FormRecordingTest '*WritersInManyProcesses*'
stress tests/editor/ProfileSyncTest '*RecordingWhileProfilesChangesTheProfile*'
stress tests/apps/ovra-browser/LockedProfileTest '*WhatProfilesDoesWhileThePasswordIsAskedCounts*'
if ((${#failed[@]})); then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
