#!/bin/bash
# A filter that turns a crashed test's "#n Z:\path offset" lines into function, file and line.
while IFS= read -r line; do
  line=${line%$'\r'}
  if [[ $line =~ ^(#[0-9]+)\ Z:(.*)\ ([0-9a-f]+)$ ]]; then
    module=${BASH_REMATCH[2]//\\//}
    base=$(x86_64-w64-mingw32-objdump -p "$module" | awk '/^ImageBase/ { print $2; exit }')
    address=$(printf %x $((0x$base + 0x${BASH_REMATCH[3]})))
    echo "${BASH_REMATCH[1]} $(x86_64-w64-mingw32-addr2line -Cfp -e "$module" "$address" |
      sed -E 's/^(.{100}).* at /\1... at /')"
  elif [[ ! $line =~ ^#[0-9]+\ C: ]]; then
    echo "$line"
  fi
done
