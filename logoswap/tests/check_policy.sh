#!/bin/sh
# check_policy.sh POLICY ACTION_ID HELPER: the polkit policy of the logo helper is valid against
# polkit's document type (when polkit and xmllint are installed), declares exactly the one
# action, asks for an administrator's password for it in every kind of session, and lets
# pkexec run exactly the installed helper and nothing else.
set -eu
policy=$1 id=$2 helper=$3
dtd=/usr/share/polkit-1/policyconfig-1.dtd
if command -v xmllint >/dev/null 2>&1 && [ -f "$dtd" ]; then
    xmllint --noout --nonet --dtdvalid "$dtd" "$policy"
else
    echo "check_policy: no xmllint or no polkit document type here; checking the structure only"
fi
python3 - "$policy" "$id" "$helper" <<'PY'
import sys
import xml.etree.ElementTree as ET

policy, wanted_id, helper = sys.argv[1:]
root = ET.parse(policy).getroot()
problems = []
if root.tag != "policyconfig":
    problems.append(f"root element is {root.tag}")
actions = root.findall("action")
if [a.get("id") for a in actions] != [wanted_id]:
    problems.append(f"actions {[a.get('id') for a in actions]}, wanted only {wanted_id}")
for action in actions:
    defaults = action.find("defaults")
    answers = {child.tag: child.text for child in defaults} if defaults is not None else {}
    for kind in ("allow_any", "allow_inactive", "allow_active"):
        if answers.get(kind) not in ("auth_admin", "auth_admin_keep"):
            problems.append(f"{kind} is {answers.get(kind)}: only an administrator's password may allow it")
    paths = [a.text for a in action.findall("annotate") if a.get("key") == "org.freedesktop.policykit.exec.path"]
    if paths != [helper]:
        problems.append(f"exec.path {paths}, wanted {helper}")
    if not helper.startswith("/") or " " in helper:
        problems.append(f"helper path {helper} is not one absolute path")
    for tag in ("description", "message"):
        if not [e for e in action.findall(tag) if e.get("{http://www.w3.org/XML/1998/namespace}lang") == "cs"]:
            problems.append(f"no Czech {tag}")
for problem in problems:
    print("check_policy:", problem)
sys.exit(1 if problems else 0)
PY
echo "check_policy: $policy is valid"
