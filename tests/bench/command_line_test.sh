#!/bin/sh
# A benchmark program explains itself on --help and refuses, with status 2 and
# without starting work, what it does not know: a typo never becomes a folder.
set -u
bench=$1
fail() { echo "$bench: $*" >&2; exit 1; }

help=$("$bench" --help) || fail "--help ended with status $?"
case $help in "Usage: "*) ;; *) fail "--help does not start with the usage: $help" ;; esac

for call in "--frobnicate" "--rounds" "--rounds many" "--keep" "a b"; do
  # shellcheck disable=SC2086  # the call is split into its words on purpose
  out=$("$bench" $call 2>&1) && fail "'$call' was accepted"
  status=$?
  [ "$status" -eq 2 ] || fail "'$call' ended with status $status, not 2: $out"
  case $out in *"see --help"*) ;; *) fail "'$call' does not point to --help: $out" ;; esac
done
echo ok
