#!/usr/bin/env bash
# The main job: builds, installs the add-on library, Profiles and the language files into a demo machine root and
# registers it with ovra-regsvr (installation paths, the browser's entries for the toolbar, the bars, the
# button and the context menu), creates the demo profile from DEFAULT, shows what the core reads there at
# start-up, then opens an example page in the headless browser, fills it from the profile with the toolbar's
# "Fill Form" and prints the page's fields after the fill (frame, form, tag, type, name, value, ticked,
# background colour), and drags a profile value from the Linking bar onto a field of the empty page. Then the
# user switches automatic filling on, types into the empty page and submits it (what the profile's quick forms
# record is printed, stored passwords masked), opens the page again, which is filled at once from the recorded
# entries in the linked-field colour, and clears one field's link from the page's context menu.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVRA_BUILD_DIR:-$here/build}
bash "$here/scripts/build.sh"
export OVRA_ROOT=$build/demo-root/
bash "$here/scripts/demo-root.sh"
echo "== start-up of the core in the machine root $OVRA_ROOT"
"$build/apps/ovra-info/ovra-info"
echo "== the example page after the fill"
"$build/apps/ovra-browser/ovra-browser" --headless "$here/resources/examples/signup.html" --profile Demo --fill --dump
echo "== the example page after the first name was dragged from the Linking bar onto its field"
"$build/apps/ovra-browser/ovra-browser" --headless "$here/resources/examples/signup.html" --profile Demo \
    --drag-link FirstName=given --dump
page=$here/resources/examples/signup.html
browse=$build/apps/ovra-browser/ovra-browser
echo "== automatic filling on; the user types into the empty page and submits it: the recorded quick forms"
"$browse" --headless "$page" --command autofill --act focus:given --act type:Anna --act blur \
    --act focus:mail --act type:anna@home.example --act submit --dump-forms
echo "== the page opened again, filled from the recorded entries as it loads"
"$browse" --headless "$page" --dump
echo "== the link of the e-mail field cleared from the page's context menu"
"$browse" --headless "$page" --context-menu "OvraScribe: Clear Link" --target mail --dump --dump-forms
