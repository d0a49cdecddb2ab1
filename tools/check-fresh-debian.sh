#!/usr/bin/env bash
# Tries the README's promise the way a new user meets it: a minimal Debian 12 system
# (debootstrap --variant=minbase), a clean clone of this repository inside it, and CI's command,
# which installs everything it needs through ./dev.sh. Slow (it installs the tool chain and builds
# twice); not part of the test suite. Needs root; installs debootstrap when it is missing.
#
#   tools/check-fresh-debian.sh [options] [-- command ...]
#     --ref REF          what to clone (default: main)
#     --root DIR         where to make the system (default: a new directory under /var/tmp); empty
#                        or not there yet
#     --mirror URL       Debian mirror (default: the first one this machine's apt sources name)
#     --bind DIR         also mount this host directory at the same path inside (repeatable), e.g.
#                        the cache of the cross-built Qt under /var/cache/czdesk, which ./dev.sh would
#                        otherwise build again
#     --keep             leave the system on disk afterwards (it is removed by default)
#   The command runs as root in the clone with CI=true; by default: bash .ci/run
set -euo pipefail

# Read whole before it runs: a checkout that changes this file meanwhile must not change what runs.
{
repo=$(cd "$(dirname "$0")/.." && pwd)
ref=main
root=
mirror=
keep=0
binds=()
while [ $# -gt 0 ]; do
    case "$1" in
        --ref) ref=$2; shift 2 ;;
        --root) root=$2; shift 2 ;;
        --mirror) mirror=$2; shift 2 ;;
        --bind) binds+=("$(cd "$2" && pwd)"); shift 2 ;;
        --keep) keep=1; shift ;;
        --) shift; break ;;
        *) echo "usage: $0 [--ref REF] [--root DIR] [--mirror URL] [--bind DIR]... [--keep] [-- command ...]" >&2; exit 2 ;;
    esac
done
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(bash .ci/run)

[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
if ! command -v debootstrap >/dev/null; then
    echo "check-fresh-debian: installing debootstrap"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null ||
        { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null; }
fi

if [ -z "$mirror" ]; then
    # deb822 sources first (URIs: ...), then one-line ones (deb [options] URL suite ...).
    mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
             awk '$1 == "URIs:" && $2 ~ /\/debian\/?$/ { print $2; exit }')
    [ -n "$mirror" ] || mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
             awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\/.*\/debian\/?$/) { print $i; exit } }')
    [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
fi

[ -n "$root" ] || root=$(mktemp -d /var/tmp/czdesk-fresh.XXXXXX)
mkdir -p "$root"
# The new system's / as every system has it: mktemp's folder is closed to all but root, and
# tests that act as another user (nobody) could then reach nothing at all.
chmod 0755 "$root"
[ -z "$(ls -A "$root")" ] || { echo "$0: $root is not empty" >&2; exit 1; }
root=$(cd "$root" && pwd)

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
    done
    # A mount left inside (a bound host directory above all) must never be removed with the system.
    if grep -q " $root[/ ]" /proc/self/mountinfo; then
        echo "check-fresh-debian: something is still mounted under $root; not removing it" >&2
    elif [ "$keep" -eq 0 ]; then
        rm -rf --one-file-system "$root"
    else
        echo "check-fresh-debian: the system stays in $root"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mount_into() { # mount_into TARGET mount-arguments...
    local target=$root$1; shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}

start=$(date +%s)
echo "check-fresh-debian: debootstrap --variant=minbase bookworm $root $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"

echo "check-fresh-debian: cloning $ref of $repo"
git clone --quiet --no-hardlinks --branch "$ref" "$repo" "$root/src/czdesk"

# On a real machine / is a mount point, and programs that ask which volume holds a path (the free
# space of drive C:) rely on it; a plain directory as root would leave them no volume at all.
mount --bind "$root" "$root"
mounted+=("$root")
mount_into /proc -t proc proc
mount_into /sys -t sysfs sysfs
mount_into /dev --bind /dev
mount_into /dev/pts --bind /dev/pts
for dir in "${binds[@]}"; do
    mount_into "$dir" --bind "$dir"
done

echo "check-fresh-debian: running '${command[*]}' in the new system"
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 CI=true /bin/bash -c 'cd /src/czdesk && exec "$@"' bash "${command[@]}" </dev/null || status=$?
elapsed=$(( $(date +%s) - start ))
printf 'check-fresh-debian: %s after %d min %02d s (exit status %d)\n' \
    "$([ $status -eq 0 ] && echo passed || echo FAILED)" $((elapsed / 60)) $((elapsed % 60)) $status
exit $status
}
