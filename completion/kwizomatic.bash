# Bash completion for kwizomatic: the commands, their options, the values
# of --format and --encoding, and the banks of the current folder (the
# stems of its .FIL files, whatever their case). Installed where
# bash-completion looks for it, it is loaded the first time kwizomatic is
# completed.

# The banks of the current folder: the .FIL files with a stem of no dot.
_kwizomatic_banks() {
  local file stem
  while IFS= read -r file; do
    [[ -f $file ]] || continue
    stem="${file%.*}"
    [[ $stem == *.* ]] || printf '%s\n' "$stem"
  done < <(compgen -G '*.[Ff][Ii][Ll]')
}

# The files of the current folder (the tools take no folder part): those
# whose name tells their format, or every file once --format is given.
_kwizomatic_files() {
  local any="$1" file
  while IFS= read -r file; do
    [[ -f $file ]] || continue
    if [[ $any == 1 ]]; then
      printf '%s\n' "$file"
    else
      case "${file,,}" in *.csv | *.gift | *.txt | *.xml) printf '%s\n' "$file" ;; esac
    fi
  done < <(compgen -f -- "")
}

# The lines of the input that begin with $1, as they are (a name may hold a
# blank, which compgen -W would split at).
_kwizomatic_starting() {
  local line
  while IFS= read -r line; do
    [[ $line == "$1"* ]] && printf '%s\n' "$line"
  done
  return 0
}

# The options of a command; those of them that take a value.
_kwizomatic_options() {
  case "$1" in
    export) echo "--format --output --help" ;;
    import) echo "--format --partial --encoding --help" ;;
    check) echo "--help" ;;
    print) echo "--output --heading --count --points --booklet --shuffle --no-grading --folder --draw --help" ;;
  esac
}
_kwizomatic_takes_value() {
  case "$1" in
    --format | --output | --encoding | --heading | --count | --points | --booklet | --folder) return 0 ;;
  esac
  return 1
}

# The values of option $2 of command $1 that begin with $3, one a line.
_kwizomatic_values() {
  local command="$1" option="$2" typed="$3"
  case "$option" in
    --format) compgen -W "csv gift xml aiken" -- "$typed" ;;
    --encoding) compgen -W "utf-8 utf-16 windows-1252 iso-8859-1 iso-8859-15 macintosh" -- "$typed" ;;
    --output) [[ $command == export ]] && _kwizomatic_files 1 | _kwizomatic_starting "$typed" ;;
    --folder) compgen -d -- "$typed" ;;
  esac
  return 0
}

_kwizomatic() {
  COMPREPLY=()
  # bash splits "--format=cs" into "--format" "=" "cs": put such words back
  # together, so that an option and its value are one word here.
  local -a words=()
  local i word joined=0 split=0
  for ((i = 0; i <= COMP_CWORD; i++)); do
    word="${COMP_WORDS[i]}"
    if ((joined)); then
      words[-1]+="$word"
      joined=0
    elif [[ $word == "=" && ${#words[@]} -gt 1 && ${words[-1]} == --* && ${words[-1]} != *=* ]]; then
      words[-1]+="="
      joined=1
      ((i == COMP_CWORD || i + 1 == COMP_CWORD)) && split=1
    else
      words+=("$word")
    fi
  done
  local cur="${words[-1]}"
  local count=${#words[@]}

  if ((count == 2)); then
    if [[ $cur == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W "-h --help -V --version" -- "$cur")
    else
      mapfile -t COMPREPLY < <(compgen -W "export import check print" -- "$cur")
    fi
    return 0
  fi

  local command="${words[1]}"
  local options
  options="$(_kwizomatic_options "$command")"
  [[ -n $options ]] || return 0

  # What the words before this one are: operands, options given, and
  # whether the last of them waits for its value.
  local -a used=()
  local operands=0 waiting="" format=0
  for ((i = 2; i < count - 1; i++)); do
    word="${words[i]}"
    if [[ -n $waiting ]]; then
      [[ $waiting == --format ]] && format=1
      waiting=""
    elif [[ $word == --*=* ]]; then
      used+=("${word%%=*}")
      [[ ${word%%=*} == --format ]] && format=1
    elif [[ $word == -* ]]; then
      used+=("$word")
      _kwizomatic_takes_value "$word" && waiting="$word"
    else
      ((operands++))
    fi
  done

  local file=0
  [[ $waiting == --output || $waiting == --folder || $cur == --output=* || $cur == --folder=* ]] && file=1
  if [[ -n $waiting ]]; then
    mapfile -t COMPREPLY < <(_kwizomatic_values "$command" "$waiting" "$cur")
  elif [[ $cur == --*=* ]]; then
    local option="${cur%%=*}" before=""
    # Unsplit, the word replaced is the whole "--option=value".
    ((split)) || before="$option="
    mapfile -t COMPREPLY < <(_kwizomatic_values "$command" "$option" "${cur#*=}" | sed "s|^|$before|")
  elif [[ $cur == -* ]]; then
    local option left=""
    for option in $options; do
      [[ " ${used[*]} " == *" $option "* ]] || left+="$option "
    done
    mapfile -t COMPREPLY < <(compgen -W "$left" -- "$cur")
  elif ((operands == 0)); then
    mapfile -t COMPREPLY < <(_kwizomatic_banks | _kwizomatic_starting "$cur")
  elif ((operands == 1)) && [[ $command == import ]]; then
    mapfile -t COMPREPLY < <(_kwizomatic_files "$format" | _kwizomatic_starting "$cur")
    file=1
  fi
  # File and folder names are quoted as the shell needs them; a folder gets its "/".
  ((file)) && compopt -o filenames 2>/dev/null
  return 0
}

complete -F _kwizomatic kwizomatic
